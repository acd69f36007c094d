#include "display/standalone_midi_observer/standalone_midi_observer.hpp"

#include "qml/screen/device_display_model.hpp"

#include <string>

namespace vq::odr::renderer {
namespace {

// An empty page when the current one lies outside the template.
MidiPageControls current_controls(const pmx::midi::parameter_pages_model& model)
{
    return model.current_page < model.page_count ? midi_page_controls(model.pages[model.current_page])
                                                 : MidiPageControls{};
}

// A page of the template, or null for an index past its pages.
const pmx::midi::parameter_page* template_page(const pmx::midi::parameter_pages_model& model, std::uint8_t page)
{
    return page < model.page_count && page < model.pages.size() ? &model.pages[page] : nullptr;
}

}  // namespace

MidiPageControls midi_page_controls(const pmx::midi::parameter_page& page)
{
    MidiPageControls controls;
    for (std::size_t k = 0; k < page.buttons.size(); ++k) {
        if (const auto& button = page.buttons[k]) {
            controls[k] = MidiPageControl{
                button->label, button->state, {button->off, button->on, 0, 0, static_cast<std::uint8_t>(button->behaviour)}};
        }
    }
    for (std::size_t k = 0; k < page.knobs.size(); ++k) {
        if (const auto& knob = page.knobs[k]) {
            controls[page.buttons.size() + k] =
                MidiPageControl{knob->label,
                                knob->value,
                                {static_cast<std::uint8_t>(knob->step), 0, static_cast<std::uint8_t>(knob->behaviour),
                                 static_cast<std::uint8_t>(knob->display_mode), 0}};
        }
    }
    return controls;
}

void DeviceDisplayStandaloneMidiObserver::model_changed(const pmx::midi::parameter_pages_model& model)
{
    display_->updateDeviceModel([name = model.template_name, image = model.image_data, hide = model.hide_template_name,
                                 count = int{model.page_count}, page = int{model.current_page},
                                 controls = current_controls(model)](DeviceDisplayModel& display) {
        StandaloneMIDIViewModel& midi = *display.midiModel();
        midi.setName(name);
        midi.setImageData(image);
        midi.setHideName(hide);
        midi.setNumPages(count);
        midi.setParameterPage(controls, page);
    });
}

void DeviceDisplayStandaloneMidiObserver::page_changed(const pmx::midi::parameter_pages_model& model)
{
    display_->updateDeviceModel(
        [page = int{model.current_page}, controls = current_controls(model)](DeviceDisplayModel& display) {
            display.midiModel()->setParameterPage(controls, page);
        });
}

void DeviceDisplayStandaloneMidiObserver::button_changed(const pmx::midi::parameter_pages_model& model,
                                                         std::uint8_t page, std::uint8_t button)
{
    const auto* shown = template_page(model, page);
    if (shown == nullptr || button >= shown->buttons.size()) {
        return;
    }
    const auto& entry = shown->buttons[button];
    const bool lit = entry && entry->state != 0;
    display_->updateDeviceModel([lit, page, button](DeviceDisplayModel& display) {
        display.midiModel()->setPageButtonChecked(lit, page, button);
    });
}

void DeviceDisplayStandaloneMidiObserver::knob_changed(const pmx::midi::parameter_pages_model& model,
                                                       std::uint8_t page, std::uint8_t knob)
{
    const auto* shown = template_page(model, page);
    if (shown == nullptr || knob >= shown->knobs.size()) {
        return;
    }
    const auto& entry = shown->knobs[knob];
    const int value = entry ? entry->value : 0;
    display_->updateDeviceModel([value, page, knob](DeviceDisplayModel& display) {
        display.midiModel()->setKnobMidiValue(value, page, knob);
    });
}

}  // namespace vq::odr::renderer
