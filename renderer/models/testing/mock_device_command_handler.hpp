#pragma once

#include "vqcore/symbol.hpp"
#include "models/connection/accessibility.hpp"
#include "models/connection/handshake.hpp"
#include "models/connection/instance_info.hpp"
#include "models/connection/notifications.hpp"
#include "models/connection/system_command.hpp"

#include <gmock/gmock.h>

namespace vq::odr::models::testing {

// The operations of the device command interface that take the records of
// this library, as the host protocol's dispatch calls them. A client
// instance's operations get the client's name first.
class mock_device_command_handler {
public:
    MOCK_METHOD(void, handshake, (const protocol::pmx::handshake&));
    MOCK_METHOD(void, goodbye, ());
    MOCK_METHOD(void, agent_heartbeat, ());
    MOCK_METHOD(void, show_global_notification, (const global_notification&));
    MOCK_METHOD(void, show_client_notification, (symbol client, const client_notification&));
    MOCK_METHOD(void, add_instance, (symbol client, const instance_info&));
    MOCK_METHOD(void, system_command, (system::system_command));
    MOCK_METHOD(void, accessibility_set_status, (const protocol::accessibility_status&));
};

}  // namespace vq::odr::models::testing
