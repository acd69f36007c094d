#pragma once

#include "clients/instance/parameter_list_edit_state.hpp"
#include "clients/midi_templates/midi_templates_view_state_model.hpp"
#include "clients/settings/settings_page_view_state_model.hpp"
#include "clients/standalone_midi/template_page_state.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "device/delegates/abstract_device_action_filter.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/global_state/global_state_model.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/browser/browser_model.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "models/instance/instance_client_state.hpp"
#include "models/parameters/parameter_page_model.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"
#include "models/settings/settings_model.hpp"
#include "settings/daw_control/genericdaw_state_model.hpp"
#include "settings/daw_control/mcu_state_model.hpp"
#include "settings/notifications/notification_model.hpp"

#include <memory>

namespace vq::odr::renderer {
class AbstractDeviceDisplayController;
}

// Where every client gets what depends on this keyboard's hardware. The
// device application owns the factory and hands it out; the client delegates
// join it with their clients. Each delegate made belongs to its caller.
// Event thread.
namespace vq::odr::renderer::pmx {

// The models of one host instance that its page lights read.
struct instance_client_models {
    std::shared_ptr<const odr::pmx::instance::instance_client_state> state;
    std::shared_ptr<const models::device_parameter_page_model> parameters;
    std::shared_ptr<const models::device_browser_model> browser;
    std::shared_ptr<const models::plugin_chain_model> plugin_chain;
    std::shared_ptr<const models::fluxplay_model> fluxplay;
    std::shared_ptr<const parameter_list_edit_state> list_edit;
};

class pmx_device_specific_delegate_factory {
public:
    using settings_model = odr::pmx::settings::settings_model;

    virtual ~pmx_device_specific_delegate_factory() = default;

    virtual std::unique_ptr<abstract_genericdaw_device_specific_delegate> create_genericdaw_delegate(
        std::shared_ptr<const genericdaw_state_model> state) = 0;
    virtual std::unique_ptr<abstract_mcu_device_specific_delegate> create_mcu_delegate(
        std::shared_ptr<const mcu_state_model> state) = 0;
    virtual std::unique_ptr<abstract_notification_device_specific_delegate> create_notification_delegate(
        std::shared_ptr<const notification_model> queue) = 0;
    virtual std::unique_ptr<abstract_play_assist_device_specific_delegate> create_play_assist_delegate(
        std::shared_ptr<const models::fluxplay_engine_model> engine,
        std::shared_ptr<const models::global_play_assist_model> global) = 0;
    // The LED hardware controller, which every client keeps a share of.
    virtual std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const = 0;
    virtual std::unique_ptr<abstract_instance_device_specific_delegate> create_instance_delegate(
        instance_client_models models) = 0;
    virtual std::unique_ptr<abstract_device_action_filter> create_instance_action_filter(
        std::shared_ptr<const odr::pmx::instance::instance_client_state> state) = 0;
    virtual std::unique_ptr<abstract_global_state_device_specific_delegate> create_global_state_delegate() = 0;
    // The page state belongs to the client, which outlives its delegate.
    virtual std::unique_ptr<abstract_standalone_midi_device_specific_delegate> create_standalone_midi_delegate(
        const template_page_state& page, std::shared_ptr<const settings_model> settings) = 0;
    virtual std::unique_ptr<abstract_settings_device_specific_delegate> create_settings_delegate(
        std::shared_ptr<const settings_model> settings, std::shared_ptr<const settings_page_view_state_model> view,
        std::shared_ptr<const text_input_model> input) = 0;
    virtual std::unique_ptr<abstract_midi_templates_device_specific_delegate> create_midi_templates_delegate(
        std::shared_ptr<const settings_model> settings, std::shared_ptr<const midi_templates_view_state_model> view,
        std::shared_ptr<const text_input_model> input) = 0;
    // The display controller is the welcome client's; the delegate needs none.
    virtual std::unique_ptr<abstract_welcome_device_specific_delegate> create_welcome_delegate(
        const std::shared_ptr<AbstractDeviceDisplayController>& display) = 0;
    virtual std::unique_ptr<abstract_tempo_config_device_specific_delegate> create_tempo_delegate() = 0;
    // Shared with the clients and the delegates.
    virtual std::shared_ptr<global_state_model> global_state() const = 0;
    virtual std::shared_ptr<models::device_plugin_chain_model> device_plugin_chain_model() const = 0;
};

}  // namespace vq::odr::renderer::pmx
