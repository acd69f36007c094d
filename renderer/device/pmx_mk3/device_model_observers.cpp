/*
 * Passes model changes on to the key lights, the device, the agent and the screen. A null key-glow
 * engine or display is skipped while the rest of the update still runs. The play-assist observer
 * also holds on to one host model and swaps it when the host changes.
 */
#include "device/pmx_mk3/device_model_observers.hpp"

#include "device/pmx_mk3/pmx_mk3.hpp"
#include "qml/screen/device_display_model.hpp"

namespace vq::odr::renderer::pmx_mk3 {

using odr::pmx::settings::settings_model_data;

void SettingsObserver::model_changed(const settings_model_data& settings)
{
    if (keyglow_) {
        keyglow_->set_global_led_color(settings.global_led_color);
        keyglow_->set_midi_template(settings.find_active_midi_template());
    }
    device_.recomputeEngineMode();
    device_.updateSpeakBrowserPresetState();
    device_.updateAccessibilityEnabled();
}

void SettingsObserver::global_led_color_changed(const settings_model_data& settings)
{
    if (keyglow_) {
        keyglow_->set_global_led_color(settings.global_led_color);
    }
}

void SettingsObserver::active_midi_template_changed(const settings_model_data& settings)
{
    // A new template concerns the key lights too, and only the full update hands it to them.
    model_changed(settings);
    device_.recomputeEngineMode();
}

void SettingsObserver::accessibility_changed(const settings_model_data&)
{
    device_.updateAccessibilityEnabled();
}

void SettingsObserver::midi_output_routing_changed(const settings_model_data&)
{
    device_.recomputeEngineMode();
}

void SettingsObserver::speak_browser_preset_changed(const settings_model_data&)
{
    device_.updateSpeakBrowserPresetState();
}

void DevicePropertyObserver::model_changed(const models::device_properties_model& model)
{
    mediator_->sendDeviceProperties(model.get_data());
}

void KeyglowEngineFluxplayObserver::model_changed(const vq::odr::models::fluxplay_engine_model_data& engine)
{
    if (keyglow_) {
        keyglow_->fluxplay_engine_changed(engine);
    }
}

void GlobalPlayAssistModelObserver::model_changed(const abstract_global_play_assist_model& model)
{
    if (display_) {
        // Captures a copy of the data, so the callback does not depend on model still existing
        // when it runs.
        display_->updateDeviceModel([data = model.data()](DeviceDisplayModel& display) {
            display.fluxplayModel()->setExternalAvailable(data);
        });
    }
    std::shared_ptr<models::fluxplay_model> host = model.data().host_model;
    // The same host again needs no second attachment; this also covers null after null, so the
    // reset below runs only when a host goes away.
    if (host == attached_) {
        return;
    }
    // The old host must lose the observer first, or both hosts would report to the same screen
    // view.
    detach();
    attached_ = std::move(host);
    if (!fluxplayObserver_) {
        return;
    }
    if (attached_) {
        attached_->set_observer(fluxplayObserver_);
        attached_->notify_model_changed();
    } else {
        fluxplayObserver_->model_changed(models::fluxplay_model());
    }
}

void GlobalPlayAssistModelObserver::detach()
{
    // Clearing attached_ makes a repeated call harmless and lets the same host be attached again
    // later.
    if (attached_) {
        attached_->set_observer(nullptr);
        attached_.reset();
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
