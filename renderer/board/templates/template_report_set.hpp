#pragma once

#include "board/templates/template_reports.hpp"
#include "board/templates/template_symbols.hpp"
#include "models/midi_mappings/midi_state_model.hpp"

#include <boost/container/static_vector.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>

// All reports of one MIDI template, built at once and sent in the order the
// coprocessor expects them.
namespace vq::odr::renderer {

namespace midi_mappings = vq::odr::midi_mappings;

// 0 without a configuration; a continuous pedal invert × 4 + (1 when tip and
// ring are swapped, else 2); a switch pedal invert × 4 + 3.
std::uint8_t pedal_configuration_byte(const std::optional<midi_mappings::pedal_assignment>& assignment);

// The page report of `page_index` with the current values of its controls
// from `state`; without a state, or for a page the template does not have,
// the values are marked invalid.
stm32mp1::pmx_mk3::page_report make_page_report(const midi_mappings::midi_template& midi_template,
                                                std::uint8_t page_index,
                                                const pmx::midi::midi_state_model* state);

struct pedal_item {
    std::uint8_t index;
    std::uint8_t value;  // pedal_configuration_byte
    friend bool operator==(const pedal_item&, const pedal_item&) = default;
};
using pedal_items = boost::container::static_vector<pedal_item, pedal_count>;

// One item per entry of the pedal table, in pedal order; entries whose key
// names no pedal input are left out. Throws std::length_error for a table
// of more than four entries.
pedal_items make_pedal_items(const std::map<vq::symbol, std::optional<midi_mappings::pedal_assignment>>& pedals);

// What the reports take from the firmware controller's state.
struct template_report_settings {
    std::uint8_t color_code = 0;       // the template's colour, else the default LED colour
    std::uint8_t velocity_curve = 3;   // the keybed's curve
    bool fixed_velocity = false;
    bool keyglow_off = false;
    bool plugin_focus = false;
    std::uint8_t current_page = 0;     // already inside the template's pages (or 0)
};

struct midi_template_reports {
    std::array<stm32mp1::pmx_mk3::page_report, midi_mappings::max_pages> pages;
    stm32mp1::pmx_mk3::wheels_and_touchstrip_report wheels_and_touchstrip;
    stm32mp1::pmx_mk3::keyzone_report keyzones;
    stm32mp1::pmx_mk3::midi_page_report current_page;
    pedal_items pedals;
    stm32mp1::pmx_mk3::pedal_mapping_report pedal_mappings;
};

// Throws std::length_error (make_pedal_items) before building anything else.
midi_template_reports make_midi_template_reports(const midi_mappings::midi_template& midi_template,
                                                 const pmx::midi::midi_state_model* state,
                                                 const template_report_settings& settings);

using report_writer = std::function<void(std::span<const std::uint8_t> report)>;

// The sixteen page reports, the wheels and strip, the key zones, the current
// page; each pedal's configuration item with 0, the pedal mappings, then each
// pedal's configuration item with its value.
void send_midi_template_reports(const midi_template_reports& reports, const report_writer& write);

}  // namespace vq::odr::renderer
