/*
 * Encodes a MIDI template into fixed-size byte reports, keeping no state between calls. A
 * control's assignment fills bytes 0 to 2 of a 12-byte entry through encode_assignment, then
 * encode_behaviour adds the mode bits and the four value words, and place copies the entry into
 * its slot. Reports and entries start zeroed and absent controls are skipped, so an untouched slot
 * reads as message kind 0. The page report then replaces the current value that the behaviour
 * wrote.
 */
#include "board/templates/template_reports.hpp"

#include "board/leds/led_colors.hpp"
#include "board/templates/template_symbols.hpp"
#include "models/control_ids/control_ids.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace vq::stm32mp1::pmx_mk3 {

using namespace vq::odr::midi_mappings;
using vq::odr::renderer::led_color_code_from_symbol;

namespace {

constexpr std::uint8_t kind_note = 1;
constexpr std::uint8_t kind_control_change = 3;
constexpr std::uint8_t kind_program_change = 4;
constexpr std::uint8_t kind_pitch_bend = 6;

constexpr std::uint8_t button_like_flags = 0x34;
constexpr std::uint8_t wrap_flag = 0x08;
// Covers bits 4 to 6, one more than color_given_flags sets, so bit 6 ends up clear in the page
// report whether or not the colour is known.
constexpr std::uint8_t color_flags_mask = 0x70;
constexpr std::uint8_t color_given_flags = 0x30;

// Placeholder for knobs and increment buttons. The page report overwrites it with the real value
// or 0; the increment contacts of a switch pedal keep it.
constexpr std::uint16_t default_current_value = 64;

// Writes two bytes, low byte first: 300 (0x012C) becomes 2C 01. The cast reduces modulo 65536, so
// a negative value goes out in two's complement, -1 as FF FF.
template <typename T>
void put_le16(std::uint8_t* bytes, T value)
{
    const auto word = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
}

// Overwrites bytes 4 to 11 completely and leaves bytes 0 to 3 alone, so it can run before or after
// the mode bits are set.
void set_values(mapping_entry& entry, int low, int high, int current, int step)
{
    put_le16(&entry[4], low);
    put_le16(&entry[6], high);
    put_le16(&entry[8], current);
    put_le16(&entry[10], step);
}

// Bytes 0-2; false for an assignment that holds no alternative.
template <typename Assignment>
bool encode_assignment(mapping_entry& entry, const Assignment& assignment)
{
    // std::visit throws on a valueless variant; returning false lets the callers send an empty
    // entry instead.
    if (assignment.valueless_by_exception()) {
        return false;
    }
    std::visit(
        [&entry](const auto& alternative) {
            using T = std::decay_t<decltype(alternative)>;
            entry[2] = alternative.midi_channel;
            if constexpr (std::is_same_v<T, cc>) {
                entry[0] = kind_control_change;
                entry[1] = alternative.midi_cc_number;
            } else if constexpr (std::is_same_v<T, program_change>) {
                // Byte 1 stays 0 here and for pitch bend, since neither kind has a controller
                // number or a pitch to send.
                entry[0] = kind_program_change;
            } else if constexpr (std::is_same_v<T, pitch_bend>) {
                entry[0] = kind_pitch_bend;
            } else {
                // Makes a new assignment type fail to compile here instead of being sent as a
                // note.
                static_assert(std::is_same_v<T, note_on>);
                entry[0] = kind_note;
                entry[1] = alternative.pitch;
            }
        },
        assignment);
    return true;
}

// Mode bits are 0 for absolute, 1 for relative and 2 for relative offset. They are ORed in, so
// byte 3 must not hold other mode bits yet. Both relative kinds carry only a step, and their range
// is fixed at 0 to 127.
void encode_behaviour(mapping_entry& entry, const knob_behaviour& behaviour)
{
    std::visit(
        [&entry](const auto& b) {
            using T = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<T, absolute>) {
                set_values(entry, b.min, b.max, default_current_value, 0);
            } else if constexpr (std::is_same_v<T, relative>) {
                entry[3] |= 1;
                set_values(entry, 0, 127, default_current_value, b.step);
            } else {
                static_assert(std::is_same_v<T, relative_offset>);
                entry[3] |= 2;
                set_values(entry, 0, 127, default_current_value, b.step);
            }
        },
        behaviour);
}

// `note` keeps the low value of toggle and gate at 0.
void encode_behaviour(mapping_entry& entry, const button_behaviour& behaviour, bool note)
{
    // Mode bits are 0 for toggle, 1 for trigger, 2 for gate and 3 for increment. On top of the
    // starting 0x34, a gate gives 0x36, an increment 0x37 and a wrapping increment 0x3F.
    std::visit(
        [&](const auto& b) {
            using T = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<T, toggle>) {
                set_values(entry, note ? 0 : b.off, b.on, 0, 0);
            } else if constexpr (std::is_same_v<T, gate>) {
                entry[3] |= 2;
                set_values(entry, note ? 0 : b.off, b.on, 0, 0);
            } else if constexpr (std::is_same_v<T, trigger>) {
                entry[3] |= 1;
                set_values(entry, 0, b.value, 0, 0);
            } else {
                static_assert(std::is_same_v<T, increment>);
                entry[3] |= 3 | (b.wrap ? wrap_flag : 0);
                set_values(entry, b.min, b.max, default_current_value, b.step);
            }
        },
        behaviour);
}

// Leaves byte 3 at 0, as a range has no mode. std::get throws if the variant is valueless, so
// make_continuous_mapping checks for that first.
void encode_behaviour(mapping_entry& entry, const range_behaviour& behaviour)
{
    const auto& r = std::get<range>(behaviour);
    set_values(entry, r.min, r.max, 0, 0);
}

// The order matters: encode_assignment sets the message kind, which decides whether the behaviour
// is encoded for a note, and byte 3 is assigned before encode_behaviour ORs its bits into it.
template <typename Mapping>
mapping_entry make_button_like_mapping(const Mapping& mapping)
{
    mapping_entry entry{};
    if (!encode_assignment(entry, mapping.assignment) || mapping.behaviour.valueless_by_exception()) {
        // A fresh entry drops the bytes that encode_assignment may already have written, so a
        // mapping without a behaviour is sent as kind 0 and not half filled.
        return {};
    }
    entry[3] = button_like_flags;
    encode_behaviour(entry, mapping.behaviour, entry[0] == kind_note);
    return entry;
}

// Does no bounds check: the caller must keep `at` + 12 within the report.
template <std::size_t N>
void place(std::array<std::uint8_t, N>& report, std::size_t at, const mapping_entry& entry)
{
    std::copy(entry.begin(), entry.end(), report.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

mapping_entry make_knob_mapping(const knob_mapping& mapping)
{
    mapping_entry entry{};
    if (!encode_assignment(entry, mapping.assignment) || mapping.behaviour.valueless_by_exception()) {
        return {};
    }
    encode_behaviour(entry, mapping.behaviour);
    return entry;
}

mapping_entry make_button_mapping(const button_mapping& mapping)
{
    return make_button_like_mapping(mapping);
}

mapping_entry make_button_mapping(const switch_mapping& mapping)
{
    return make_button_like_mapping(mapping);
}

mapping_entry make_continuous_mapping(const continuous_mapping& mapping)
{
    mapping_entry entry{};
    if (!encode_assignment(entry, mapping.assignment) || mapping.behaviour.valueless_by_exception()) {
        return {};
    }
    encode_behaviour(entry, mapping.behaviour);
    return entry;
}

touchstrip_entry make_touchstrip_mapping(const std::optional<continuous_mapping>& strip, std::uint8_t color_code)
{
    touchstrip_entry entry{};
    if (!strip) {
        return entry;
    }
    const mapping_entry mapping = make_continuous_mapping(*strip);
    std::copy(mapping.begin(), mapping.end(), entry.begin());
    // Colour 7 gives 28, so byte 12 is 30 and byte 13 is 28. A key zone sends the same pair in the
    // opposite order. Bytes 14 to 19 stay 0.
    const auto led = static_cast<std::uint8_t>(color_code * 4);
    entry[12] = static_cast<std::uint8_t>(led + 2);
    entry[13] = led;
    return entry;
}

page_report make_erp_button_mapping_report(std::uint8_t page_index, const midi_template& midi_template,
                                           const control_values& knob_values, bool knob_values_valid,
                                           const control_values& button_values, bool button_values_valid)
{
    page_report report{};
    report[0] = page_report_id;
    // Written before the range check, so a page the template lacks still goes out under its own
    // index, with empty controls and both validity bytes 0.
    report[203] = page_index;
    if (page_index >= midi_template.pages.size()) {
        return report;
    }
    const midi_template_page& page = midi_template.pages[page_index];
    if (page.buttons) {
        for (std::size_t i = 0; i < controls_per_page; ++i) {
            const auto& button = (*page.buttons)[i];
            if (!button) {
                continue;
            }
            mapping_entry entry = make_button_mapping(button->mapping);
            // Takes 0x34 down to 0x04 and keeps the mode and wrap bits. A known colour puts 0x30
            // back; an unknown one leaves the bits clear and the colour byte 0, yet the mapping is
            // still sent.
            entry[3] &= static_cast<std::uint8_t>(~color_flags_mask);
            if (const auto code = led_color_code_from_symbol(button->color)) {
                entry[3] |= color_given_flags;
                report[193 + i] = *code;
            } else {
                spdlog::warn("make_erp_button_mapping_report: unknown led color: {}", button->color);
            }
            // Must follow make_button_mapping, which has already filled this word with 0 or the
            // default 64.
            put_le16(&entry[8], button_values_valid ? button_values[i] : 0);
            place(report, 1 + 12 * i, entry);
        }
    }
    for (std::size_t i = 0; i < controls_per_page; ++i) {
        const auto& knob = page.knobs[i];
        if (!knob) {
            continue;
        }
        mapping_entry entry = make_knob_mapping(knob->mapping);
        put_le16(&entry[8], knob_values_valid ? knob_values[i] : 0);
        // Knob 0 starts at byte 97, right after the eight buttons, and knob 7 fills bytes 181 to
        // 192.
        place(report, 97 + 12 * i, entry);
    }
    report[201] = button_values_valid ? 0xFF : 0;
    report[202] = knob_values_valid ? 0xFF : 0;
    return report;
}

wheels_and_touchstrip_report make_wheels_and_touchstrip_report(const midi_template& midi_template,
                                                               std::uint8_t color_code)
{
    wheels_and_touchstrip_report report{};
    report[0] = wheels_and_touchstrip_report_id;
    // Other keys name no wheel of this keyboard and are left out.
    for (const auto& [wheel, assignment] : midi_template.wheel_assignments) {
        const auto index = vq::odr::renderer::wheel_index_from_symbol(wheel);
        // A wheel may be listed with no assignment; its slot then stays zero, just as if the key
        // were absent.
        if (index && assignment) {
            place(report, 1 + 12 * std::size_t{*index}, make_continuous_mapping(*assignment));
        }
    }
    const auto strip = midi_template.touchstrip_assignments.find(vq::odr::renderer::touchstrip_control_ids(0));
    if (strip != midi_template.touchstrip_assignments.end()) {
        const touchstrip_entry entry = make_touchstrip_mapping(strip->second, color_code);
        // The wheels take bytes 1 to 12 and 13 to 24, so the strip's 20 bytes fill the report up
        // to its last byte, 44.
        std::copy(entry.begin(), entry.end(), report.begin() + 25);
    }
    return report;
}

pedal_mapping_report make_pedal_mapping_report(
    const std::map<vq::symbol, std::optional<pedal_assignment>>& pedal_assignments)
{
    pedal_mapping_report report{};
    report[0] = pedal_mapping_report_id;
    // Other keys name no pedal input and are left out.
    for (const auto& [pedal, assignment] : pedal_assignments) {
        const auto index = vq::odr::renderer::pedal_index_from_symbol(pedal);
        // The valueless check comes last because it needs an assignment to look at, and it keeps
        // the std::get below from throwing.
        if (!index || !assignment || assignment->valueless_by_exception()) {
            continue;
        }
        const std::size_t p = *index;
        if (const auto* continuous = std::get_if<pedal_continuous_configuration>(&*assignment)) {
            place(report, 1 + 12 * p, make_continuous_mapping(continuous->mapping));
        } else {
            const auto& switched = std::get<pedal_switch_configuration>(*assignment);
            // The 48 bytes of the A slots come first, then B and C side by side for each pedal.
            // Pedal 2 has A at byte 25, B at 97 and C at 109. The slots of the pedal type not in
            // use stay zero.
            place(report, 49 + 24 * p, make_button_mapping(switched.mapping_tip));
            place(report, 61 + 24 * p, make_button_mapping(switched.mapping_ring));
        }
    }
    return report;
}

keyzone_report make_keyzone_report(const midi_template& midi_template, std::uint8_t velocity_curve,
                                   bool fixed_velocity, std::uint8_t curve_mode, std::uint8_t color_code,
                                   bool keyglow_off, bool plugin_focus)
{
    constexpr std::uint8_t fixed_curve = 7;
    // The mask keeps the mode out of bit 7, which marks a zone as disabled or unused. Mode 3 gives
    // 0x30.
    const auto mode_bits = static_cast<std::uint8_t>((curve_mode << 4) & 0x70);

    keyzone_report report{};
    report[0] = keyzone_report_id;
    for (std::size_t i = 0; i < max_keyzones; ++i) {
        std::uint8_t* zone_bytes = &report[1 + 8 * i];
        if (i >= midi_template.keyboard_assignments.size()) {
            zone_bytes[3] = 0x80;
            continue;
        }
        const midi_template_keyzone& zone = midi_template.keyboard_assignments[i];
        zone_bytes[0] = played_key(zone.upper_key);
        if (plugin_focus && zone.priority != keyzone_priority::keyzone) {
            // While a plug-in has the focus, its zones only keep their keys and the keybed's curve.
            zone_bytes[3] = static_cast<std::uint8_t>(((fixed_velocity ? fixed_curve : velocity_curve) & 0x0F) |
                                                      mode_bits);
            continue;
        }
        // Fixed velocity wins over the zone's own curve, which wins over the keybed's. With mode
        // 3, keybed curve 3 gives 0x33, fixed velocity 0x37, and a disabled zone with fixed
        // velocity 0xB7.
        std::uint8_t curve = velocity_curve;
        if (fixed_velocity) {
            curve = fixed_curve;
        } else if (zone.velocity_curve) {
            curve = static_cast<std::uint8_t>(*zone.velocity_curve);
        }
        // An unknown zone colour falls back to the template's code without a warning, unlike a
        // button's.
        const std::uint8_t code = led_color_code_from_symbol(zone.color).value_or(color_code);
        // A negative transposition is sent in two's complement: -12 becomes 0xF4.
        zone_bytes[1] = static_cast<std::uint8_t>(zone.semitones_transpose);
        zone_bytes[2] = played_channel(zone);
        zone_bytes[3] = static_cast<std::uint8_t>((curve & 0x0F) | mode_bits | (zone.disable ? 0x80 : 0));
        // With the key glow off both LED bytes stay 0, while the mapping is sent as usual.
        if (!keyglow_off) {
            zone_bytes[4] = static_cast<std::uint8_t>(code * 4);
            zone_bytes[5] = static_cast<std::uint8_t>(code * 4 + 2);
        }
    }
    return report;
}

midi_page_report make_midi_page_report(std::uint8_t page, std::uint32_t page_count)
{
    // Only the low byte of the count is sent, so 256 pages would read as 0.
    return {midi_page_report_id, page, static_cast<std::uint8_t>(page_count & 0xFF)};
}

// Pedal 2 with value 6 gives F4 22 02 03 06, and the remaining 28 bytes stay 0.
command_report make_config_item_report(std::uint8_t item, std::uint8_t kind, std::uint8_t value)
{
    command_report report{};
    report[0] = command_report_id;
    report[1] = 0x22;
    report[2] = item;
    report[3] = kind;
    report[4] = value;
    return report;
}

}  // namespace vq::stm32mp1::pmx_mk3
