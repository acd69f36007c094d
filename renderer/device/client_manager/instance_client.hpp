#pragma once

#include "models/connection/instance_info.hpp"
#include "models/connection/notifications.hpp"
#include "protocol/symbols/client_name.hpp"

#include <deque>

// The client of one host plug-in instance, as far as the client manager
// holds it: its name, what the agent announced of it and the notifications
// waiting to be shown on it. Its models join with the on-device clients.
// Event thread.
namespace vq::odr::renderer::pmx {

struct instance_client {
    client_odr_client_name name;
    instance_info info;
    std::deque<models::client_notification> notifications;
};

}  // namespace vq::odr::renderer::pmx
