#pragma once

#include "models/instance/instance_client_state_data.hpp"
#include "models/plugin_actions/plugin_action.hpp"
#include "protocol/symbols/client_name.hpp"

#include <span>

// Where an instance client's messages to the agent go: the plug-in actions
// of its controls and its device-owned state. Event thread.
namespace vq::odr::renderer::pmx {

class instance_client_host_observer {
public:
    virtual ~instance_client_host_observer() = default;
    // `focused`: whether the instance held the focus when it acted.
    virtual void plugin_action(client_odr_client_name client, const protocol::plugin_action& action, bool focused) = 0;
    // Each action in order.
    virtual void plugin_actions(client_odr_client_name client, std::span<const protocol::plugin_action> actions,
                                bool focused) = 0;
    virtual void device_owned_state_changed(client_odr_client_name client,
                                            const odr::pmx::instance::device_owned_instance_client_state_data& state) = 0;
};

}  // namespace vq::odr::renderer::pmx
