#pragma once

#include "engines/scales/scale_selection.hpp"

#include <array>
#include <cstdint>
#include <optional>

// The settings of the keyboard's own play engines as the Event thread keeps
// them: scale engines, arpeggiator, MIDI configuration and which of the two
// the play-assist page shows first. Enumerations count from 0 in the order
// given; their names are those of the play-assist settings file.
namespace vq::odr::models {

enum class root_note : std::uint32_t { c, csharp, d, dsharp, e, f, fsharp, g, gsharp, a, asharp, b };
enum class scale_mode : std::uint32_t { scale, harmonizer, chord_set };
enum class mapping_mode : std::uint32_t { guide, mapped, easy, learn };
enum class chromatic_chord : std::uint32_t {
    octave,
    perfect_4,
    perfect_5,
    major,
    minor,
    suspended_4,
    major_7,
    minor_7,
    dominant_7,
    dominant_9,
    minor_7_b5,
    diminished,
    augmented,
    quartal,
    trichord,
};
enum class diatonic_chord : std::uint32_t {
    octave,
    root_3rd,
    root_5th,
    root_3rd_5th,
    root_4th_5th,
    root_3rd_5th_7th,
    root_4th_7th,
};
enum class chord_set : std::uint32_t {
    major_1,
    major_2,
    major_3,
    major_4,
    major_5,
    major_6,
    major_7,
    major_8,
    minor_1,
    minor_2,
    minor_3,
    minor_4,
    minor_5,
    minor_6,
    minor_7,
    minor_8,
};

struct scale_model_data {
    bool enabled = false;
    models::root_note root_note = models::root_note::c;
    renderer::scale_selection scale{};
    models::scale_mode scale_mode = models::scale_mode::scale;
    models::mapping_mode mapping_mode = models::mapping_mode::mapped;
    models::chromatic_chord chromatic_chord = models::chromatic_chord::octave;
    models::diatonic_chord diatonic_chord = models::diatonic_chord::octave;
    models::chord_set chord_set = models::chord_set::major_1;
    std::int32_t position = 0;
    bool auto_position = false;

    friend bool operator==(const scale_model_data&, const scale_model_data&) = default;
};

enum class arpeggiator_mode : std::uint8_t { arpeggiator, note_repeat };
enum class arpeggiator_rate : std::uint8_t {
    whole,
    half_dotted,
    whole_triplet,
    half,
    quarter_dotted,
    half_triplet,
    quarter,
    eighth_dotted,
    quarter_triplet,
    eighth,
    sixteenth_dotted,
    eighth_triplet,
    sixteenth,
    thirtysecond_dotted,
    sixteenth_triplet,
    thirtysecond,
    sixtyforth_dotted,
    thirtysecond_triplet,
    sixtyforth,
    onehundredandtwentyeighth_dotted,
    sixtyforth_triplet,
    onehundredandtwentyeighth,
};
enum class arpeggiator_type : std::uint8_t { up, down, up_down, order_played, chord };

// One of the four stored setting sets of the arpeggiator.
struct arpeggiator_shortcut_data {
    arpeggiator_rate rate = arpeggiator_rate::eighth;
    float swing = 0.0F;
    float gate = 1.0F;
    arpeggiator_type type = arpeggiator_type::up;
    std::optional<std::uint8_t> sequence_number;
    std::uint8_t octaves = 1;
    float dynamic = 1.0F;
    std::uint8_t retrigger = 0;
    std::uint8_t repeat = 1;
    std::int8_t offset = 0;
    std::uint8_t inversion = 0;
    std::int8_t min_key = 0;
    std::int8_t max_key = 127;

    friend bool operator==(const arpeggiator_shortcut_data&, const arpeggiator_shortcut_data&) = default;
};

// A set with the other fields at their defaults.
constexpr arpeggiator_shortcut_data shortcut_with_rate(arpeggiator_rate rate)
{
    arpeggiator_shortcut_data shortcut;
    shortcut.rate = rate;
    return shortcut;
}

struct arpeggiator_model_data {
    static constexpr std::size_t shortcut_count = 4;

    bool enabled = false;
    arpeggiator_mode mode = arpeggiator_mode::note_repeat;
    bool hold = false;
    std::array<arpeggiator_shortcut_data, shortcut_count> shortcuts{
        shortcut_with_rate(arpeggiator_rate::eighth),
        shortcut_with_rate(arpeggiator_rate::sixteenth),
        shortcut_with_rate(arpeggiator_rate::sixteenth_triplet),
        shortcut_with_rate(arpeggiator_rate::thirtysecond),
    };
    // 0 to 3.
    std::uint8_t current_shortcut = 0;
    // The arpeggiator parameter page the play-assist page shows, 0 or 1; not
    // kept across restarts.
    std::uint8_t page = 0;

    // The set selected by current_shortcut. A value past the last set (a
    // damaged settings file) selects set 0.
    arpeggiator_shortcut_data& current_shortcut_settings();
    const arpeggiator_shortcut_data& current_shortcut_settings() const;
    bool is_current_shortcut(std::size_t index) const { return index == current_shortcut; }

    friend bool operator==(const arpeggiator_model_data&, const arpeggiator_model_data&) = default;
};

struct midi_configuration_data {
    bool use_external_midi_clock = false;
    bool send_midi_clock = false;
    // The UMP group whose notes the engines play.
    std::uint8_t input_note_group = 0;
    // The UMP group of what the engines send.
    std::uint8_t destination_group = 0;
    // The device setting of that name, kept here by the device application.
    bool experimental_features_enabled = false;
    // Beats per minute.
    float tempo = 120.0F;

    friend bool operator==(const midi_configuration_data&, const midi_configuration_data&) = default;
};

enum class fluxplay_focus_kind : std::uint8_t { arpeggiator, scale };

struct fluxplay_engine_model_data {
    models::scale_model_data scale_model;
    models::arpeggiator_model_data arpeggiator_model;
    models::midi_configuration_data midi_configuration;
    fluxplay_focus_kind fluxplay_focus = fluxplay_focus_kind::arpeggiator;

    friend bool operator==(const fluxplay_engine_model_data&, const fluxplay_engine_model_data&) = default;
};

}  // namespace vq::odr::models
