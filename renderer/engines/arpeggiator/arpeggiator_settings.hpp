/*
 * Plain value records that bring settings to the engine: an on/off flag beside a variant holding
 * either the full arpeggio fields or the smaller note-repeat set. Nothing is range-checked here;
 * update_settings refuses a rate or sequence past its table.
 */
#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"

#include <cstdint>
#include <optional>
#include <variant>

// What the arpeggiator takes on the MIDI thread: the fields of the selected
// stored set, as an arpeggio or as note repeat.
namespace vq::odr::renderer {

struct arpeggiator_engine_settings {
    models::arpeggiator_type type = models::arpeggiator_type::up;
    models::arpeggiator_rate rate = models::arpeggiator_rate::whole;
    // Empty and a held 0 compare unequal, so test for presence, not for zero.
    std::optional<std::uint8_t> sequence_number;
    float swing = 0.0F;
    std::uint8_t octaves = 1;
    float dynamic = 1.0F;
    float gate = 1.0F;
    std::uint8_t retrigger = 0;
    std::uint8_t repeat = 1;
    std::int8_t offset = 0;
    std::uint8_t inversion = 0;
    std::int8_t min_key = 0;
    // 127 is the top MIDI note and also the std::int8_t maximum, so key arithmetic needs a wider
    // type.
    std::int8_t max_key = 127;
    bool hold = false;

    friend bool operator==(const arpeggiator_engine_settings&, const arpeggiator_engine_settings&) = default;
};

struct note_repeat_engine_settings {
    models::arpeggiator_rate rate = models::arpeggiator_rate::whole;
    float swing = 0.0F;
    float gate = 1.0F;
    bool hold = false;

    friend bool operator==(const note_repeat_engine_settings&, const note_repeat_engine_settings&) = default;
};

struct arpeggiator_settings {
    bool enabled = false;
    // The first alternative is the default; differing alternatives compare unequal even when their
    // shared fields match.
    std::variant<arpeggiator_engine_settings, note_repeat_engine_settings> engine;

    friend bool operator==(const arpeggiator_settings&, const arpeggiator_settings&) = default;
};

}  // namespace vq::odr::renderer
