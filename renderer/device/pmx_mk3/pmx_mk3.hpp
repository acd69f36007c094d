#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "board/leds/led_interface.hpp"
#include "device/accessibility/accessibility_display_parts_observer.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/accessibility/display_parts.hpp"
#include "device/focus/device_communicator.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/accessibility_key_handler.hpp"
#include "device/pmx_mk3/button_states.hpp"
#include "device/pmx_mk3/controller_factory.hpp"
#include "device/pmx_mk3/device_model_observers.hpp"
#include "device/pmx_mk3/device_tables.hpp"
#include "device/pmx_mk3/display_observers.hpp"
#include "device/pmx_mk3/engine_models.hpp"
#include "device/pmx_mk3/erp_touch_state.hpp"
#include "device/pmx_mk3/global_display_parts_model.hpp"
#include "device/pmx_mk3/keyglow_engine.hpp"
#include "device/pmx_mk3/modal_event_converter.hpp"
#include "display/observers/display_parts_observer.hpp"
#include "kestrel2/hid/device_event.hpp"
#include "models/connection/device_properties_model.hpp"
#include "models/settings/settings_model.hpp"

#include <functional>
#include <memory>

// The device application of this keyboard: the one object between the
// device I/O and the clients. It keeps the held buttons and the touched
// encoders, converts each device event into one client action (keeping the
// device properties on the way) and hands it to its client action handler,
// the focus switcher, after its accessibility key handler has seen it (and
// maybe withheld it). The other way, it carries out the clients' device
// actions: it moves the screen's observers to the models of the page shown
// and switches the page. It observes the settings and the engine models for
// the key lights, the agent and the engines' output. Event thread; the
// screen changes only through posted jobs.
namespace vq::odr::renderer::pmx_mk3 {

class PMX_MK3 final : public device_communicator {
public:
    // Whether the engines' MIDI also goes to the coprocessor.
    using engine_output_hook = std::function<void(bool toDevice)>;

    // What the device application drives without making it: the key-glow
    // engine, the screen's observers and the accessible-display mediator,
    // which reports what the screen shows to the accessibility observer (a
    // screen observer may be missing; the mediator may not). Without a
    // key-glow engine it makes the keyboard's own with the firmware
    // controller; one of the two is required.
    struct parts {
        std::shared_ptr<abstract_keyglow_engine> keyglowEngine;
        display_observers displayObservers;
        std::shared_ptr<AbstractDisplayAccessibleMediator> accessibleDisplay;
        std::shared_ptr<AbstractFirmwareController> firmwareController;
    };

    // Every shared argument is required (throws std::invalid_argument
    // without one; the engine-output hook may be empty); the settings model
    // must hold an active MIDI template (throws missing_midi_template
    // otherwise).
    PMX_MK3(std::shared_ptr<AbstractDeviceDisplayController> displayController,
            std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds,
            std::shared_ptr<AbstractParserRendererMediator> parserMediator,
            std::shared_ptr<odr::pmx::settings::settings_model> settingsModel,
            std::shared_ptr<abstract_fluxplay_engine_model> fluxplayEngineModel,
            std::shared_ptr<abstract_global_play_assist_model> globalPlayAssistModel,
            std::shared_ptr<accessibility_hub> accessibilityHub, engine_output_hook engineOutput, parts parts);
    // Detaches every observer it attached to a model.
    ~PMX_MK3() override;

    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event);
    // The first call switches the LED output on with a full update.
    void startLedOutput();
    // The whole property map goes to the agent again.
    void resendDeviceProperties();
    const std::shared_ptr<led_hardware_controller>& ledHardwareController() const { return ledController_; }
    // The key lights; they also take the sounding notes when they are the
    // keyboard's own engine.
    const std::shared_ptr<abstract_keyglow_engine>& keyglowEngine() const { return keyglow_; }
    accessibility_hub& accessibilityHub() { return *accessibilityHub_; }
    const protocol::device_properties& deviceProperties() const { return properties_->get_data(); }

    // Sets the engine mode and the engines' output from the settings, the
    // control target and the USB host; the engine model always notifies.
    void recomputeEngineMode();
    void updateAccessibilityEnabled();
    void updateSpeakBrowserPresetState();

    // device_communicator
    void handle_action(const device_action& action) override;
    void set_usb_host_connected(bool connected) override;
    pmx::pmx_device_specific_delegate_factory& delegate_factory() override { return delegates_; }
    void set_control_target_present(bool present) override;
    void set_data_tracking_event_sender(std::shared_ptr<abstract_data_tracker> tracker) override;

private:
    void setOdrModel(const actions::device_actions::set_odr_model& action);
    void setPage(vq::symbol name);
    void watchTextInput(std::shared_ptr<text_input_model> model);
    void detachPageObservers();
    void attachPageObservers(page_number page);
    void attachLimitedMixerObserver();
    template <class Observer>
    void addFluxplayEngineObserver(const std::shared_ptr<Observer>& observer);
    template <class Observer>
    void addSettingsObserver(const std::shared_ptr<Observer>& observer);
    void showGlobalPlayAssist();

    template <class Model>
    static void clearObserver(const std::shared_ptr<Model>& model)
    {
        if (model) {
            model->set_observer(nullptr);
        }
    }

    std::shared_ptr<AbstractDeviceDisplayController> displayController_;
    std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds_;
    std::shared_ptr<led_hardware_controller> ledController_;
    std::shared_ptr<abstract_keyglow_engine> keyglow_;
    std::shared_ptr<button_states> buttons_;
    std::shared_ptr<erp_touch_state> touches_;
    controller_factory delegates_;
    modal_event_converter converter_;
    display_observers display_;
    std::shared_ptr<GlobalPlayAssistModelObserver> globalPlayAssistObserver_;
    std::shared_ptr<odr::pmx::settings::settings_model> settingsModel_;
    std::shared_ptr<abstract_fluxplay_engine_model> fluxplayEngineModel_;
    std::shared_ptr<models::mixer_viewmodel> mixerModel_;
    std::shared_ptr<models::device_browser_model> browserModel_;
    std::shared_ptr<models::device_parameter_page_model> parameterModel_;
    std::shared_ptr<models::plugin_chain_model> pluginChainModel_;
    std::shared_ptr<odr::pmx::client_keyglow_model> keyglowModel_;
    std::shared_ptr<const notification_model> notificationModel_;
    std::shared_ptr<abstract_global_play_assist_model> globalPlayAssistModel_;
    std::shared_ptr<odr::pmx::instance::instance_client_state> instanceClientState_;
    // The text entry the screen's text input observer is added to.
    std::shared_ptr<text_input_model> textInputModel_;
    std::shared_ptr<pmx::midi::parameter_pages_model> parameterPagesModel_;
    std::shared_ptr<models::device_properties_model> properties_;
    std::shared_ptr<SettingsObserver> settingsObserver_;
    std::shared_ptr<KeyglowEngineFluxplayObserver> keyglowFluxplayObserver_;
    std::shared_ptr<accessibility_hub> accessibilityHub_;
    std::shared_ptr<AbstractDisplayAccessibleMediator> accessibleDisplay_;
    accessibility_key_handler keyHandler_;
    engine_output_hook engineOutput_;
    bool controlTargetPresent_ = false;
    bool usbHostConnected_ = false;
    std::shared_ptr<accessibility_display_parts_observer> displayPartsObserver_;
    // Touched encoders, held display buttons and Shift as the screen shows them.
    std::shared_ptr<pmx::global_display_parts_model> displayParts_;
    std::shared_ptr<DeviceDisplayDisplayPartsModelObserver> displayPartsModelObserver_;
};

}  // namespace vq::odr::renderer::pmx_mk3
