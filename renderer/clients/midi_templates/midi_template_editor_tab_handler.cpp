/*
 * Turns encoder actions into template edits for the editor tabs. A touch loads the property's
 * shown value into the accumulators, and later turns add to it until edit() gets a new value. The
 * derived tab supplies property() and edit(); active_template() finds what they work on.
 */
#include "clients/midi_templates/midi_template_editor_tab_handler.hpp"

#include "qml/screen/device_display_model.hpp"

#include <stdexcept>
#include <variant>
#include <utility>

namespace vq::odr::renderer {

void publish_midi_templates_view_state(AbstractDeviceDisplayController& display,
                                       const midi_templates_view_state_model& view)
{
    display.updateDeviceModel([view](DeviceDisplayModel& model) {
        model.midiTemplateBrowser()->setViewState(view);
        model.midiTemplateEditor()->setViewState(view);
    });
}

midi_template_editor_tab_handler::midi_template_editor_tab_handler(links links)
    : settings_(std::move(links.settings)),
      display_(std::move(links.display)),
      view_(std::move(links.view)),
      delegate_(std::move(links.delegate))
{
    if (!settings_ || !display_ || !view_ || !delegate_) {
        throw std::invalid_argument(
            "midi_template_editor_tab_handler: needs the settings model, a display controller, the view state and a delegate");
    }
}

bool midi_template_editor_tab_handler::handle_encoders(const client_action& action)
{
    if (const auto* turn = std::get_if<client_actions::erp_event>(&action)) {
        if (const auto shown = property(turn->encoder)) {
            if (const auto value = accumulators_.turn(turn->encoder, *shown, turn->delta)) {
                edit(turn->encoder, *value);
            }
        }
        // Taken even when the encoder edits nothing or the turn gave no new value.
        return true;
    }
    if (const auto* touch = std::get_if<client_actions::erp_touch_event>(&action)) {
        if (const auto shown = property(touch->encoder); shown && touch->touched) {
            accumulators_.load(touch->encoder, *shown);
        }
        return true;
    }
    return false;
}

midi_mappings::midi_template* midi_template_editor_tab_handler::active_template()
{
    auto& data = settings_->data();
    // Looked up by name on each call. The pointer returned aims into midi_templates, so fetch it
    // again after templates are added or removed.
    const auto index = data.find_midi_template_index(data.active_midi_template);
    return index ? &data.midi_templates[*index] : nullptr;
}

}  // namespace vq::odr::renderer
