#pragma once

#include "vqcore/symbol.hpp"
#include "models/midi_mappings/midi_mappings.hpp"
#include "models/settings/settings_values.hpp"

#include <boost/container/static_vector.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// A MIDI template: what the keyboard's knobs, buttons, wheels, touch strip,
// pedals and key zones send while it is used as a plain MIDI controller.
// Plain value types; the fixed-capacity lists never allocate.
namespace vq::odr::midi_mappings {

enum class knob_display_mode : std::uint8_t {
    unipolar_int = 0,
    bipolar_int = 1,
    unipolar_percent = 2,
    bipolar_percent = 3,
    bipolar_percent_50 = 4,
    gm_volume_db = 5,
};

enum class keyzone_priority : std::uint8_t {
    plugin = 0,
    keyzone = 1,
};

enum class midi_output_preference : std::uint8_t {
    usb_priority = 0,
    dual = 1,
    din_priority = 2,
};

// The colour name every new button starts with, interned once.
vq::symbol default_button_color();

struct midi_template_knob {
    knob_mapping mapping;
    std::string label;
    bool custom_label = false;
    knob_display_mode display_mode = knob_display_mode::unipolar_int;
    friend bool operator==(const midi_template_knob&, const midi_template_knob&) = default;
};

struct midi_template_button {
    button_mapping mapping;
    vq::symbol color = default_button_color();
    std::string label;
    bool custom_label = false;
    friend bool operator==(const midi_template_button&, const midi_template_button&) = default;
};

inline constexpr std::size_t controls_per_page = 8;

struct midi_template_page {
    // An absent knob is unassigned.
    std::array<std::optional<midi_template_knob>, controls_per_page> knobs;
    // Absent: the page has no buttons; an absent element: an unassigned button.
    std::optional<std::array<std::optional<midi_template_button>, controls_per_page>> buttons;
    friend bool operator==(const midi_template_page&, const midi_template_page&) = default;
};

struct midi_template_keyzone {
    std::uint8_t upper_key = 127;
    std::uint8_t midi_channel = 0;
    vq::symbol color;
    std::int8_t semitones_transpose = 0;
    std::optional<pmx::settings::velocity_curve> velocity_curve;
    bool disable = false;
    keyzone_priority priority = keyzone_priority::plugin;
    friend bool operator==(const midi_template_keyzone&, const midi_template_keyzone&) = default;
};

inline constexpr std::size_t max_pages = 16;
inline constexpr std::size_t max_keyzones = 16;

// The keybed plays notes 0 to 127 on channels 0 to 15. A zone may hold any
// byte in its upper key and channel: the record keeps it, and whatever plays,
// lights or shows the zone takes the byte brought into that range by these.
inline constexpr std::uint8_t highest_keyzone_note = 127;
inline constexpr std::uint8_t highest_keyzone_channel = 15;

constexpr std::uint8_t played_key(std::uint8_t key)
{
    return key < highest_keyzone_note ? key : highest_keyzone_note;
}

constexpr std::uint8_t played_channel(const midi_template_keyzone& zone)
{
    return zone.midi_channel < highest_keyzone_channel ? zone.midi_channel : highest_keyzone_channel;
}

struct midi_template {
    std::string template_name;
    boost::container::static_vector<midi_template_page, max_pages> pages;
    // Keyed by the control id "TouchStrip"; an empty optional is an unassigned control.
    std::map<vq::symbol, std::optional<continuous_mapping>> touchstrip_assignments;
    // Keyed by the control ids "Pitchbend" and "Modulation".
    std::map<vq::symbol, std::optional<continuous_mapping>> wheel_assignments;
    boost::container::static_vector<midi_template_keyzone, max_keyzones> keyboard_assignments;
    // Keyed by "PedalSustain", "PedalExpression", "PedalAssign1" and "PedalAssign2".
    std::map<vq::symbol, std::optional<pedal_assignment>> pedal_assignments;
    vq::symbol color;
    std::string image_data;
    bool hide_template_name = false;
    std::optional<midi_mappings::midi_output_preference> midi_output_preference;

    // 1 when knob `control` (0 to 7) of `page` has an assignment; 0 when it
    // has none or the page or the control does not exist.
    std::uint8_t knob_assignment_kind(std::size_t page, std::size_t control) const;
    // The same for the buttons; 0 also when the page has no buttons.
    std::uint8_t button_assignment_kind(std::size_t page, std::size_t control) const;

    friend bool operator==(const midi_template&, const midi_template&) = default;
};

}  // namespace vq::odr::midi_mappings
