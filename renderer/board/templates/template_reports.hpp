#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

// HID output reports that describe a MIDI template to the coprocessor, which
// plays the template by itself. Each builder returns one whole report, id
// first, in a fixed-size array.
//
// A control's mapping is a 12-byte entry:
//   0      message kind: 3 control change, 4 program change, 1 note, 6 pitch bend (0: none)
//   1      controller number (cc) or pitch (note), else 0
//   2      MIDI channel
//   3      bits 0-1 behaviour mode, bit 3 wrap; bit 2 and bits 4-5 for button-like controls
//   4-5    low value, 6-7 high value, 8-9 current value, 10-11 step (little-endian)
namespace vq::stm32mp1::pmx_mk3 {

namespace midi_mappings = vq::odr::midi_mappings;

using mapping_entry = std::array<std::uint8_t, 12>;
using touchstrip_entry = std::array<std::uint8_t, 20>;
using control_values = std::array<std::uint16_t, midi_mappings::controls_per_page>;

inline constexpr std::uint8_t page_report_id = 0xA1;
inline constexpr std::uint8_t wheels_and_touchstrip_report_id = 0xA2;
inline constexpr std::uint8_t pedal_mapping_report_id = 0xA3;
inline constexpr std::uint8_t keyzone_report_id = 0xA4;
inline constexpr std::uint8_t midi_page_report_id = 0xAF;
inline constexpr std::uint8_t command_report_id = 0xF4;

using page_report = std::array<std::uint8_t, 204>;
using wheels_and_touchstrip_report = std::array<std::uint8_t, 45>;
using pedal_mapping_report = std::array<std::uint8_t, 145>;
using keyzone_report = std::array<std::uint8_t, 129>;
using midi_page_report = std::array<std::uint8_t, 3>;
// The id and the command's 32 bytes, as the coprocessor's HID descriptor has it.
using command_report = std::array<std::uint8_t, 33>;

// Item kinds of configuration items.
inline constexpr std::uint8_t config_item_pedal = 3;
inline constexpr std::uint8_t config_item_keybed = 4;

mapping_entry make_knob_mapping(const midi_mappings::knob_mapping& mapping);
// Button-like entries: byte 3 starts as 0x34. Also the two contacts of switch pedals.
mapping_entry make_button_mapping(const midi_mappings::button_mapping& mapping);
mapping_entry make_button_mapping(const midi_mappings::switch_mapping& mapping);
mapping_entry make_continuous_mapping(const midi_mappings::continuous_mapping& mapping);
// The strip's mapping, then its LED values: colour × 4 + 2 and colour × 4.
// All zero without an assignment.
touchstrip_entry make_touchstrip_mapping(const std::optional<midi_mappings::continuous_mapping>& strip,
                                         std::uint8_t color_code);

// Page `page_index` (0 to 15): buttons in bytes 1-96, knobs in 97-192,
// button colour codes in 193-200, the validity of the button and knob values
// in 201 and 202 (0xFF valid), the index in 203. A button whose colour is not
// a known colour name gets colour 0 and a warning.
page_report make_erp_button_mapping_report(std::uint8_t page_index, const midi_mappings::midi_template& midi_template,
                                           const control_values& knob_values, bool knob_values_valid,
                                           const control_values& button_values, bool button_values_valid);

// The wheels "Pitchbend" and "Modulation", then the strip "TouchStrip" with
// its LEDs in `color_code`.
wheels_and_touchstrip_report make_wheels_and_touchstrip_report(const midi_mappings::midi_template& midi_template,
                                                               std::uint8_t color_code);

// Slot A of each pedal (a continuous pedal), then slots B and C of each (the
// tip and ring of a switch pedal).
pedal_mapping_report make_pedal_mapping_report(
    const std::map<vq::symbol, std::optional<midi_mappings::pedal_assignment>>& pedal_assignments);

// 16 zones of 8 bytes; zones past the template's are sent as unused.
// `curve_mode` is placed in bits 4-6 of each zone's curve byte (always 3).
keyzone_report make_keyzone_report(const midi_mappings::midi_template& midi_template, std::uint8_t velocity_curve,
                                   bool fixed_velocity, std::uint8_t curve_mode, std::uint8_t color_code,
                                   bool keyglow_off, bool plugin_focus);

midi_page_report make_midi_page_report(std::uint8_t page, std::uint32_t page_count);

// A configuration item in command report 0xF4: F4 22 item kind value, then zeros.
command_report make_config_item_report(std::uint8_t item, std::uint8_t kind, std::uint8_t value);

}  // namespace vq::stm32mp1::pmx_mk3
