/*
 * Changes knob and button labels of the active template in place and then tells the observers.
 * Both setters follow one order: find the template, check that the control is there, write,
 * notify. A failed lookup or check throws before the first write, so the record stays as it was
 * and nobody is notified.
 */
#include "models/settings/settings_model.hpp"

#include "models/template_editing/template_queries.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace vq::odr::pmx::settings {
namespace {

[[noreturn]] void refuse_label(std::string_view operation, std::string_view control,
                               const midi_mappings::midi_template& midi_template, std::size_t page,
                               std::size_t index)
{
    throw std::out_of_range(fmt::format("settings_model::{}: template \"{}\" has no {} {} on page {}", operation,
                                        midi_template.template_name, control, index, page));
}

}  // namespace

void settings_model::set_knob_label(std::size_t page, std::size_t control, std::string_view text)
{
    auto& midi_template = data_.get_active_midi_template();
    // Guards the unchecked page index and the dereference of the optional knob below.
    if (!midi_mappings::midi_template_knob_present(midi_template, page, control)) {
        refuse_label("set_knob_label", "knob", midi_template, page, control);
    }
    auto& knob = *midi_template.pages[page].knobs[control];
    knob.label.assign(text);
    knob.custom_label = true;
    notify_active_midi_template_changed();
}

void settings_model::set_button_label(std::size_t page, std::size_t control, std::string_view text)
{
    auto& midi_template = data_.get_active_midi_template();
    if (!midi_mappings::midi_template_button_present(midi_template, page, control)) {
        refuse_label("set_button_label", "button", midi_template, page, control);
    }
    // Two optionals are opened here, the page's button set and the button in it; the check above
    // covers both.
    auto& button = *(*midi_template.pages[page].buttons)[control];
    button.label.assign(text);
    button.custom_label = true;
    notify_active_midi_template_changed();
}

}  // namespace vq::odr::pmx::settings
