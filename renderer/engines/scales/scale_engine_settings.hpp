#pragma once

#include "app/core/tables/play_engine_tables.hpp"
#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/scales/scale_selection.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

// What the scale engines take on the MIDI thread: the settings of the
// selected engine only, with the tables already looked up. The alternative's
// index is the engine's: 0 simple scale engine, 1 chromatic harmonizer,
// 2 diatonic harmonizer, 3 chord set engine.
namespace vq::odr::renderer {

struct simple_scale_engine_settings {
    models::mapping_mode mapping_mode = models::mapping_mode::guide;
    // 60 to 71.
    std::int8_t root_note = 0;
    scale_offset_table offsets{};

    friend bool operator==(const simple_scale_engine_settings&, const simple_scale_engine_settings&) = default;
};

struct chromatic_harmonizer_settings {
    models::mapping_mode mapping_mode = models::mapping_mode::guide;
    std::int8_t root_note = 0;
    scale_offset_table offsets{};
    note_list intervals;
    std::int32_t position = 0;
    bool auto_position = false;
};

struct diatonic_harmonizer_settings {
    models::mapping_mode mapping_mode = models::mapping_mode::guide;
    std::int8_t root_note = 0;
    scale_offset_table offsets{};
    voicing_list chord_type;
    std::int32_t position = 0;
    bool auto_position = false;
};

struct chord_set_engine_settings {
    std::int8_t root_note = 0;
    std::array<note_list, keys_per_octave> chords{};
    std::array<std::int16_t, keys_per_octave> bass_offsets{};
    std::int32_t position = 0;
    bool auto_position = false;
};

struct scale_engine_settings {
    bool enabled = false;
    std::variant<simple_scale_engine_settings, chromatic_harmonizer_settings, diatonic_harmonizer_settings,
                 chord_set_engine_settings>
        engine;
};

// Which engine the scale part selects, 0 to 3 as above.
std::size_t scale_engine_index(const models::scale_model_data& scale);

// The record for the scale part, also for a disabled one. A scale, chord
// type or chord set past its table gives no record, with a warning: the
// engines keep what they have.
std::optional<scale_engine_settings> make_scale_engine_settings(const models::scale_model_data& scale);

}  // namespace vq::odr::renderer
