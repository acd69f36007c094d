/*
 * Lets the user name one knob or button of whichever MIDI template is active at the time of each
 * call. The control is looked up afresh through label(), so a template change while the entry is
 * open is noticed. The confirmed text goes to the settings model, which is shared with the rest of
 * the program.
 */
#include "clients/midi_templates/control_label_entry.hpp"

#include "clients/midi_template_browser/midi_template_naming.hpp"
#include "models/template_editing/template_queries.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {

rename_handler::rename_handler(std::uint8_t control_kind, std::uint8_t control_number, std::uint8_t page,
                               std::shared_ptr<odr::pmx::settings::settings_model> settings)
    : control_kind_(control_kind), control_number_(control_number), page_(page), settings_(std::move(settings))
{
    // Tests the member, since the parameter has already been moved from.
    if (!settings_) {
        throw std::invalid_argument("rename_handler: needs the settings model");
    }
}

text_input_validation rename_handler::validate(std::string_view text) const
{
    if (text.empty()) {
        return text_input_validation::refuse(text_input_error::input_empty);
    }
    if (midi_templates_detail::count_name_characters(text) > longest_label) {
        return text_input_validation::refuse(text_input_error::input_too_long);
    }
    return text_input_validation::accept();
}

const std::string* rename_handler::label() const
{
    // The result points into the settings data, so use it at once and don't keep it across a
    // change of the settings.
    const auto& data = settings_->get_data();
    const auto index = data.find_midi_template_index(data.active_midi_template);
    // Control numbers start at 1; a 0 would wrap to a huge index in the subtraction below.
    if (!index || control_number_ < 1) {
        return nullptr;
    }
    const auto& midi_template = data.midi_templates[*index];
    const std::size_t control = control_number_ - 1U;
    // The presence check has to come before the dereferences, as a page may lack the control.
    if (control_kind_ == knob && midi_mappings::midi_template_knob_present(midi_template, page_, control)) {
        return &midi_template.pages[page_].knobs[control]->label;
    }
    if (control_kind_ == button && midi_mappings::midi_template_button_present(midi_template, page_, control)) {
        return &(*midi_template.pages[page_].buttons)[control]->label;
    }
    return nullptr;
}

std::string rename_handler::initial_text(std::string_view /*current*/) const
{
    const std::string* current = label();
    return current ? *current : std::string();
}

std::string rename_handler::title() const
{
    const std::string* current = label();
    return fmt::format("Name {} {}", control_kind_ == knob ? "knob" : "button", current ? *current : std::string());
}

void rename_handler::commit(std::string text)
{
    // Checks the text again, so an empty or overlong name is not stored even if the caller skipped
    // validate().
    if (!validate(text).accepted || control_number_ < 1) {
        return;
    }
    try {
        if (control_kind_ == knob) {
            settings_->set_knob_label(page_, control_number_ - 1U, text);
        } else if (control_kind_ == button) {
            settings_->set_button_label(page_, control_number_ - 1U, text);
        }
    } catch (const std::exception& error) {
        // An exception from the settings model ends here as a warning and does not reach the text
        // entry.
        spdlog::warn("rename_handler::commit: {}", error.what());
    }
}

}  // namespace vq::odr::renderer
