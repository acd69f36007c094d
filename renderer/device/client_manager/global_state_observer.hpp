#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "board/firmware/abstract_firmware_controller.hpp"
#include "device/client_manager/on_device_clients.hpp"
#include "device/focus/device_communicator.hpp"
#include "device/global_state/focus_clients.hpp"
#include "device/global_state/global_keyglow_handler.hpp"
#include "device/global_state/global_state_model.hpp"

#include <memory>
#include <optional>

// Carries the global state model's changes to the coprocessor, the key
// lights, the DAW control client, the agent and the screen: who takes the
// keyboard's controls, the fixed-velocity override, the tempo page, the
// Mackie Control lights and the USB host. Event thread.
namespace vq::odr::renderer {

class global_state_observer final : public pmx::global_state_model::observer {
public:
    struct links {
        std::shared_ptr<AbstractFirmwareController> firmware;
        std::shared_ptr<pmx::abstract_dawcontrol_client> dawcontrol;
        std::shared_ptr<AbstractDeviceDisplayController> display;
        std::shared_ptr<pmx::global_state_model> model;
        std::shared_ptr<pmx::global_keyglow_handler> keyglow;
        std::shared_ptr<device_communicator> device;
        std::shared_ptr<AbstractParserRendererMediator> parser;
        std::shared_ptr<abstract_mcu_client> mcu;
    };

    explicit global_state_observer(links links) : links_(std::move(links)) {}

    // The Mackie Control client's lights come back when the generic DAW goes.
    void genericdaw_available_changed(bool available) override;
    void plugin_button_available_changed(bool /*available*/) override {}
    void focus_client_changed(client_odr_client_name name) override;
    void instance_client_added(client_odr_client_name /*name*/) override {}
    void instance_client_removed(client_odr_client_name /*name*/) override {}
    void fixed_velocity_override_changed(bool fixed_velocity_override) override;
    void device_connection_state_changed(bool host_connected) override;
    void active_instance_client_changed(std::optional<client_odr_client_name> active) override;

private:
    // The key lights and the coprocessor follow the control target.
    void update_control_target();

    links links_;
};

}  // namespace vq::odr::renderer
