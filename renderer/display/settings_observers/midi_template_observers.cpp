/*
 * Turns each settings notification into one job that hands the record to the view model of the
 * template browser or the template editor. The job captures the record by value, because it may
 * run after the notifying call has returned and the model has changed again.
 */
#include "display/settings_observers/midi_template_observers.hpp"

#include "qml/screen/device_display_model.hpp"

namespace vq::odr::renderer {

void DeviceDisplayMidiTemplateBrowserObserver::model_changed(const odr::pmx::settings::settings_model_data& settings)
{
    display_->updateDeviceModel(
        [settings](DeviceDisplayModel& model) { model.midiTemplateBrowser()->setTemplateList(settings); });
}

void DeviceDisplayMidiTemplateBrowserObserver::active_midi_template_changed(
    const odr::pmx::settings::settings_model_data& settings)
{
    // The active template is part of the record, so the full refresh covers it.
    model_changed(settings);
}

void DeviceDisplayMidiTemplateEditorObserver::model_changed(const odr::pmx::settings::settings_model_data& settings)
{
    display_->updateDeviceModel(
        [settings](DeviceDisplayModel& model) { model.midiTemplateEditor()->setTemplateData(settings); });
}

void DeviceDisplayMidiTemplateEditorObserver::active_midi_template_changed(
    const odr::pmx::settings::settings_model_data& settings)
{
    model_changed(settings);
}

}  // namespace vq::odr::renderer
