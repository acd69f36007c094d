/*
 * Defines comparable value types for parameter styles and gathers them into one variant per kind
 * of parameter. For the empty structs the chosen alternative is the whole information, while the
 * menu structs also carry their entries. Enumerators and alternatives stand in the same order as
 * the name lists in the wire forms header, so a change here needs the same change there.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// How a plug-in parameter is shown under its encoder. Each kind of parameter
// has its own set of styles; a style starts as its first alternative.
namespace vq::odr::models {

// Has no members, so two of these compare equal and a variant holding one differs from another
// just by its alternative.
struct knob_parameter_style {
    friend bool operator==(knob_parameter_style, knob_parameter_style) = default;
};
// Belongs to all four style variants, at index 1 in the continuous one and index 0 in the others,
// so an index means nothing without its variant.
struct value_parameter_style {
    friend bool operator==(value_parameter_style, value_parameter_style) = default;
};
struct power_parameter_style {
    friend bool operator==(power_parameter_style, power_parameter_style) = default;
};
struct tempo_sync_parameter_style {
    friend bool operator==(tempo_sync_parameter_style, tempo_sync_parameter_style) = default;
};

// One named entry per step of the parameter, in step order.
struct menu_parameter_style {
    std::vector<std::string> menu;

    friend bool operator==(const menu_parameter_style&, const menu_parameter_style&) = default;
};

// Values run from 0 to 20 and pair with the names by position: noise is 14, as is "noise" in the
// list.
enum class waveform : std::uint8_t {
    default_waveform,
    sine,
    square,
    square_2,
    square_3,
    square_4,
    triangle,
    triangle_2,
    triangle_3,
    triangle_4,
    saw,
    saw_2,
    saw_3,
    saw_4,
    noise,
    pwm,
    wavetable,
    wavetable_2,
    wavetable_3,
    wavetable_4,
    complex,
};

// Sixteen values, 0 to 15, paired with their names in the same way; inserting one in the middle
// shifts those after it.
enum class filter_type : std::uint8_t {
    default_filter_type,
    hi_pass,
    resonant_hi_pass,
    lo_pass,
    resonant_lo_pass,
    band_pass,
    all_pass,
    bell,
    prop_q,
    band_shelf,
    analog_lo_shelf,
    analog_hi_shelf,
    baxandall_lo_shelf,
    baxandall_hi_shelf,
    comb,
    band_reject,
};

struct waveform_menu_item {
    // An entry may come without a picture. That is not the same as default_waveform, and the two
    // compare unequal.
    std::optional<waveform> image;
    std::string name;

    friend bool operator==(const waveform_menu_item&, const waveform_menu_item&) = default;
};

struct filtertype_menu_item {
    std::optional<filter_type> image;
    std::string name;

    friend bool operator==(const filtertype_menu_item&, const filtertype_menu_item&) = default;
};

struct waveform_parameter_style {
    std::vector<waveform_menu_item> menu;

    friend bool operator==(const waveform_parameter_style&, const waveform_parameter_style&) = default;
};

struct filtertype_parameter_style {
    std::vector<filtertype_menu_item> menu;

    friend bool operator==(const filtertype_parameter_style&, const filtertype_parameter_style&) = default;
};

// For the continuous kinds, plain and bipolar.
using continuous_parameter_style = std::variant<knob_parameter_style, value_parameter_style>;
using toggle_parameter_style = std::variant<value_parameter_style, power_parameter_style, tempo_sync_parameter_style>;
using discrete_parameter_style =
    std::variant<value_parameter_style, menu_parameter_style, waveform_parameter_style, filtertype_parameter_style>;
using discrete_bipolar_parameter_style = std::variant<value_parameter_style>;

}  // namespace vq::odr::models
