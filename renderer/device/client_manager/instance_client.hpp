#pragma once

#include "device/focus/device_client.hpp"
#include "models/connection/instance_info.hpp"
#include "models/connection/notifications.hpp"
#include "protocol/symbols/client_name.hpp"

#include <deque>
#include <utility>

// The client of one host plug-in instance, as far as the client manager
// holds it: it takes the focus, ignores the device's actions, and keeps what
// the agent announced of it and the notifications waiting to be shown on it.
// Its pages join with its models. Event thread.
namespace vq::odr::renderer::pmx {

class instance_client final : public device_client {
public:
    instance_client(client_odr_client_name name, instance_info info) : device_client(name), info(std::move(info)) {}

    void handle_client_action(const client_action& /*action*/, bool /*focused*/) override {}
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override {}
    void focus_released() override {}

    instance_info info;
    std::deque<models::client_notification> notifications;
};

}  // namespace vq::odr::renderer::pmx
