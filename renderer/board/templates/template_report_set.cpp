/*
 * Converts a MIDI template, together with the current MIDI state if there is one, into the reports
 * for the device and writes them in a fixed order. make_midi_template_reports does the building,
 * with make_page_report for the pages and make_pedal_items for the pedals.
 * send_midi_template_reports does the writing through the caller's writer. As the two steps are
 * separate, an exception during building comes before the first write.
 */
#include "board/templates/template_report_set.hpp"

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace vq::odr::renderer {

using namespace vq::odr::midi_mappings;
namespace pmx_mk3 = vq::stm32mp1::pmx_mk3;

namespace {

constexpr std::uint8_t keyzone_curve_mode = 3;

// The state holds 16 channels of 128 controllers and notes; a template may
// name others (the record does not check MIDI ranges), which have no value.
struct current_value {
    // Held by reference, so the state has to outlive the visitor; value_of creates one just for a
    // single visit.
    const pmx::midi::midi_state_model& state;

    std::uint16_t operator()(const cc& a) const
    {
        // The ranges are checked before indexing, so channel 16 or controller 128 gives 0 and does
        // not read past the arrays.
        return a.midi_channel < 16 && a.midi_cc_number < 128 ? state.channels[a.midi_channel].controllers[a.midi_cc_number]
                                                              : 0;
    }
    std::uint16_t operator()(const program_change& a) const
    {
        return a.midi_channel < 16 ? state.channels[a.midi_channel].program : 0;
    }
    std::uint16_t operator()(const note_on& a) const
    {
        return a.midi_channel < 16 && a.pitch < 128 ? state.channels[a.midi_channel].notes[a.pitch] : 0;
    }
};

// Works for the knob and the button assignments alike. A variant left valueless by an exception
// counts as 0, since std::visit would throw on it.
template <typename Assignment>
std::uint16_t value_of(const Assignment& assignment, const pmx::midi::midi_state_model& state)
{
    return assignment.valueless_by_exception() ? 0 : std::visit(current_value{state}, assignment);
}

}  // namespace

// Packs the pedal's kind into the low two bits and the inversion above them: 1 is continuous with
// tip and ring swapped, 2 continuous without the swap, 3 a switch, and `invert` adds 4. An
// inverted, swapped continuous pedal thus gives 5 and an inverted switch 7. No assignment gives 0.
std::uint8_t pedal_configuration_byte(const std::optional<pedal_assignment>& assignment)
{
    if (!assignment || assignment->valueless_by_exception()) {
        return 0;
    }
    if (const auto* continuous = std::get_if<pedal_continuous_configuration>(&*assignment)) {
        return static_cast<std::uint8_t>(continuous->configuration.invert * 4 +
                                         (continuous->configuration.swap_tip_ring ? 1 : 2));
    }
    return static_cast<std::uint8_t>(std::get<pedal_switch_configuration>(*assignment).configuration.invert * 4 + 3);
}

// Collects the current values of one page's knobs and buttons. Without a state, or for a page the
// template does not have, the report is still made, with zero values marked as not valid.
pmx_mk3::page_report make_page_report(const midi_template& midi_template, std::uint8_t page_index,
                                      const pmx::midi::midi_state_model* state)
{
    pmx_mk3::control_values knob_values{};
    pmx_mk3::control_values button_values{};
    // Also guards the page access below, which is reached only with an existing index and a state.
    const bool valid = state != nullptr && page_index < midi_template.pages.size();
    if (valid) {
        const midi_template_page& page = midi_template.pages[page_index];
        for (std::size_t i = 0; i < controls_per_page; ++i) {
            if (page.knobs[i]) {
                knob_values[i] = value_of(page.knobs[i]->mapping.assignment, *state);
            }
            // The buttons can be absent as a whole or one by one, so both are tested; an
            // unassigned control keeps 0.
            if (page.buttons && (*page.buttons)[i]) {
                button_values[i] = value_of((*page.buttons)[i]->mapping.assignment, *state);
            }
        }
    }
    // The flag is passed twice, once after each set of values.
    return pmx_mk3::make_erp_button_mapping_report(page_index, midi_template, knob_values, valid, button_values,
                                                   valid);
}

pedal_items make_pedal_items(const std::map<vq::symbol, std::optional<pedal_assignment>>& pedals)
{
    // Counts the map's entries before symbols are looked up, so an entry with an unknown symbol
    // counts too.
    if (pedals.size() > pedal_count) {
        throw std::length_error("make_pedal_items: more than four pedal assignments");
    }
    pedal_items items;
    for (const auto& [pedal, assignment] : pedals) {
        // Entries whose symbol has no pedal index are left out. A known pedal without an
        // assignment stays in, with value 0.
        if (const auto index = pedal_index_from_symbol(pedal)) {
            items.push_back({*index, pedal_configuration_byte(assignment)});
        }
    }
    // The table's own order depends on the run; pedal order is the same every time.
    std::sort(items.begin(), items.end(), [](const pedal_item& a, const pedal_item& b) { return a.index < b.index; });
    return items;
}

midi_template_reports make_midi_template_reports(const midi_template& midi_template,
                                                 const pmx::midi::midi_state_model* state,
                                                 const template_report_settings& settings)
{
    midi_template_reports reports{};
    reports.pedals = make_pedal_items(midi_template.pedal_assignments);
    // Runs over the report slots and not over the template's pages, so slots beyond the last page
    // get a report without valid values.
    for (std::size_t page = 0; page < reports.pages.size(); ++page) {
        reports.pages[page] = make_page_report(midi_template, static_cast<std::uint8_t>(page), state);
    }
    reports.wheels_and_touchstrip = pmx_mk3::make_wheels_and_touchstrip_report(midi_template, settings.color_code);
    reports.keyzones = pmx_mk3::make_keyzone_report(midi_template, settings.velocity_curve, settings.fixed_velocity,
                                                    keyzone_curve_mode, settings.color_code, settings.keyglow_off,
                                                    settings.plugin_focus);
    // Carries the template's own page count, which can differ from the number of page reports.
    reports.current_page = pmx_mk3::make_midi_page_report(settings.current_page,
                                                          static_cast<std::uint32_t>(midi_template.pages.size()));
    reports.pedal_mappings = pmx_mk3::make_pedal_mapping_report(midi_template.pedal_assignments);
    return reports;
}

// Writes the page reports first and the pedals last. A pedal item with index 2 and value 5 is
// written as 0, then the mappings follow, then 5.
void send_midi_template_reports(const midi_template_reports& reports, const report_writer& write)
{
    for (const auto& page : reports.pages) {
        write(page);
    }
    write(reports.wheels_and_touchstrip);
    write(reports.keyzones);
    write(reports.current_page);
    // Each pedal configuration is cleared before the pedal mappings change and set again after.
    for (const pedal_item& item : reports.pedals) {
        write(pmx_mk3::make_config_item_report(item.index, pmx_mk3::config_item_pedal, 0));
    }
    write(reports.pedal_mappings);
    // Uses the same items as the clearing loop, so each cleared pedal gets its value back.
    for (const pedal_item& item : reports.pedals) {
        write(pmx_mk3::make_config_item_report(item.index, pmx_mk3::config_item_pedal, item.value));
    }
}

}  // namespace vq::odr::renderer
