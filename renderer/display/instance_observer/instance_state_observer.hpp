#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "models/instance/instance_client_state.hpp"

#include <memory>

// The focused host instance's state (track, preset, status message, tempo
// text, key switch, browser availability) to its page: each notification
// posts one GUI-thread job with its own copy of the record. The device
// application attaches it to the focused instance's state, and hands it a
// default record when no instance is focused.
namespace vq::odr::renderer {

class DeviceDisplayInstanceClientStateObserver final : public odr::pmx::instance::instance_client_state::observer {
public:
    explicit DeviceDisplayInstanceClientStateObserver(std::shared_ptr<AbstractDeviceDisplayController> display)
        : display_(std::move(display))
    {
    }

    void host_owned_instance_client_state_changed(
        const odr::pmx::instance::host_owned_instance_client_state_data& state) override;
    void unassigned_notification_b(const odr::pmx::instance::host_owned_instance_client_state_data&) override {}

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
};

}  // namespace vq::odr::renderer
