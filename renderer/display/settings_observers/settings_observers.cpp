/*
 * Translates notifications of the settings, Fluxplay and engine models into jobs for the display
 * controller. Each handler reads the model while it is being notified and captures plain values,
 * so a job that runs later does not touch the model. The narrower handlers post only the part that
 * changed, while the full ones cover everything their view models show.
 */
#include "display/settings_observers/settings_observers.hpp"

#include "qml/screen/device_display_model.hpp"

#include <cstdint>
#include <utility>

namespace vq::odr::renderer {
namespace {

// Packs the page into the high byte and the focus into the low one: focus 2 on page 3 gives
// 0x0302. A focus above 255 would run into the page bits.
std::uint16_t view_state_of(const models::fluxplay_device_owned_viewstate& state)
{
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(state.focus) |
                                      static_cast<std::uint16_t>(state.page) << 8);
}

}  // namespace

void DeviceDisplaySettingsModelObserver::model_changed(const odr::pmx::settings::settings_model_data& settings)
{
    display_->updateDeviceModel([settings](DeviceDisplayModel& model) {
        model.settings()->setModelData(settings);
    });
}

void DeviceDisplaySettingsModelObserver::model_changed(const models::fluxplay_engine_model_data& engines)
{
    // Of the whole engine record this observer shows just the MIDI configuration, so a full change
    // is handled like a partial one.
    midi_configuration_changed(engines);
}

void DeviceDisplaySettingsModelObserver::midi_configuration_changed(const models::fluxplay_engine_model_data& engines)
{
    // This reference ends with the call, so the captures below copy the two flags out of it.
    const auto& configuration = engines.midi_configuration;
    display_->updateDeviceModel([available = configuration.experimental_features_enabled,
                                 on = configuration.send_midi_clock](DeviceDisplayModel& model) {
        model.settings()->setSendClock(available, on);
    });
}

void DeviceDisplayFluxplayModelObserver::model_changed(const models::fluxplay_model& model)
{
    // One job sets both parts, so no other job can come between the new engine state and its view
    // state.
    display_->updateDeviceModel([state = model.get_engine_state(),
                                 view = view_state_of(model.get_device_owned_viewstate())](DeviceDisplayModel& display) {
        display.fluxplayModel()->setEngineState(state);
        display.fluxplayModel()->setViewState(view);
    });
}

void DeviceDisplayFluxplayModelObserver::engine_state_changed(const models::fluxplay_model& model)
{
    display_->updateDeviceModel([state = model.get_engine_state()](DeviceDisplayModel& display) {
        display.fluxplayModel()->setEngineState(state);
    });
}

void DeviceDisplayFluxplayModelObserver::device_owned_viewstate_changed(const models::fluxplay_model& model)
{
    display_->updateDeviceModel([view = view_state_of(model.get_device_owned_viewstate())](DeviceDisplayModel& display) {
        display.fluxplayModel()->setViewState(view);
    });
}

void DeviceDisplayFluxplayEngineModelObserver::model_changed(const models::fluxplay_engine_model_data& engines)
{
    // Both view models are fed from the same copy, which keeps the tempo and the pages in step.
    display_->updateDeviceModel([data = engines](DeviceDisplayModel& model) {
        model.tempoConfigModel()->setMidiClockTempo(data);
        model.fluxplayModel()->setModelData(data);
    });
}

}  // namespace vq::odr::renderer
