#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>

// The plain display observers of models that change seldom: the device
// settings, the host's Fluxplay model and the on-device Fluxplay engines.
// Every notification copies what its job needs on the notifying thread and
// posts one job to the GUI thread through the display controller; the jobs
// run in order and the view models' setters compare and announce what
// changed. Nothing is kept between notifications.
namespace vq::odr::renderer {

// The settings pages: the whole settings record, and from the engine model
// the MIDI clock button (shown with the experimental features, checked by
// "send MIDI clock").
class DeviceDisplaySettingsModelObserver final : public odr::pmx::settings::settings_model::observer,
                                                 public models::fluxplay_engine_model::observer {
public:
    explicit DeviceDisplaySettingsModelObserver(std::shared_ptr<AbstractDeviceDisplayController> display)
        : display_(std::move(display))
    {
    }

    // Every other settings notification comes here too.
    void model_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void model_changed(const models::fluxplay_engine_model_data& engines) override;
    void midi_configuration_changed(const models::fluxplay_engine_model_data& engines) override;
    // The engines' other parts are not shown here.
    void scale_changed(const models::fluxplay_engine_model_data&) override {}
    void arpeggiator_changed(const models::fluxplay_engine_model_data&) override {}
    void focus_changed(const models::fluxplay_engine_model_data&) override {}

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
};

// The host's Fluxplay model of the focused instance.
class DeviceDisplayFluxplayModelObserver final : public models::fluxplay_model::observer {
public:
    explicit DeviceDisplayFluxplayModelObserver(std::shared_ptr<AbstractDeviceDisplayController> display)
        : display_(std::move(display))
    {
    }

    void model_changed(const models::fluxplay_model& model) override;
    void engine_state_changed(const models::fluxplay_model& model) override;
    void device_owned_viewstate_changed(const models::fluxplay_model& model) override;

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
};

// The on-device engines: the MIDI clock tempo and the Fluxplay pages.
class DeviceDisplayFluxplayEngineModelObserver final : public models::fluxplay_engine_model::observer {
public:
    explicit DeviceDisplayFluxplayEngineModelObserver(std::shared_ptr<AbstractDeviceDisplayController> display)
        : display_(std::move(display))
    {
    }

    // Every engine notification comes here.
    void model_changed(const models::fluxplay_engine_model_data& engines) override;

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
};

}  // namespace vq::odr::renderer
