#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "device/pmx_mk3/abstract_keyglow_engine.hpp"
#include "device/pmx_mk3/engine_models.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "models/connection/device_properties_model.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>

// The observers that the device application keeps attached for the key
// lights, the agent and the screen. Event thread.
namespace vq::odr::renderer::pmx_mk3 {

class PMX_MK3;

// Keeps the key lights and the engines' output with the settings.
class SettingsObserver final : public odr::pmx::settings::settings_model::observer {
public:
    // `device` owns the observer and outlives its attachment.
    SettingsObserver(std::shared_ptr<abstract_keyglow_engine> keyglow, PMX_MK3& device)
        : keyglow_(std::move(keyglow)), device_(device)
    {
    }

    void model_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void brightness_changed(const odr::pmx::settings::settings_model_data&) override {}
    void global_led_color_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void unassigned_notification(const odr::pmx::settings::settings_model_data&) override {}
    void active_midi_template_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void velocity_curve_changed(const odr::pmx::settings::settings_model_data&) override {}
    void aftertouch_mode_changed(const odr::pmx::settings::settings_model_data&) override {}
    void usage_data_tracking_changed(const odr::pmx::settings::settings_model_data&) override {}
    void accessibility_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void aftertouch_configuration_changed(const odr::pmx::settings::settings_model_data&) override {}
    void usb_midi_2_changed(const odr::pmx::settings::settings_model_data&) override {}
    void midi_output_routing_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void speak_browser_preset_changed(const odr::pmx::settings::settings_model_data& settings) override;

private:
    std::shared_ptr<abstract_keyglow_engine> keyglow_;
    PMX_MK3& device_;
};

// Sends the whole property map to the agent on every change.
class DevicePropertyObserver final : public models::device_properties_model::observer {
public:
    explicit DevicePropertyObserver(std::shared_ptr<AbstractParserRendererMediator> mediator)
        : mediator_(std::move(mediator))
    {
    }

    void model_changed(const models::device_properties_model& model) override;

private:
    std::shared_ptr<AbstractParserRendererMediator> mediator_;
};

// Hands the engine model's changes to the key-glow engine; the scale and
// arpeggiator parts count too (the play-assist controls change only them).
// The MIDI configuration and the focus part change no key light.
class KeyglowEngineFluxplayObserver final : public vq::odr::models::fluxplay_engine_model::observer {
public:
    explicit KeyglowEngineFluxplayObserver(std::shared_ptr<abstract_keyglow_engine> keyglow)
        : keyglow_(std::move(keyglow))
    {
    }

    void model_changed(const vq::odr::models::fluxplay_engine_model_data& engine) override;
    void midi_configuration_changed(const vq::odr::models::fluxplay_engine_model_data&) override {}
    void focus_changed(const vq::odr::models::fluxplay_engine_model_data&) override {}

private:
    std::shared_ptr<abstract_keyglow_engine> keyglow_;
};

// Tells the screen's Fluxplay page whose engines it shows and whether a host
// instance offers engines, then shows the Fluxplay model of that instance:
// attaches the screen's Fluxplay observer to it, and resets the screen's
// Fluxplay view when there is none.
class GlobalPlayAssistModelObserver final : public abstract_global_play_assist_model::observer {
public:
    GlobalPlayAssistModelObserver(std::shared_ptr<AbstractDeviceDisplayController> display,
                                  std::shared_ptr<models::fluxplay_model::observer> fluxplayObserver)
        : display_(std::move(display)), fluxplayObserver_(std::move(fluxplayObserver))
    {
    }

    void model_changed(const abstract_global_play_assist_model& model) override;
    // Lets go of the host model it watches.
    void detach();

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
    std::shared_ptr<models::fluxplay_model::observer> fluxplayObserver_;
    std::shared_ptr<models::fluxplay_model> attached_;
};

}  // namespace vq::odr::renderer::pmx_mk3
