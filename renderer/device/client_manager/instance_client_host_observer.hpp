#pragma once

#include "models/instance/instance_client_state_data.hpp"
#include "protocol/symbols/client_name.hpp"

// Where an instance client's messages to the agent go: its device-owned
// state. Event thread.
namespace vq::odr::renderer::pmx {

class instance_client_host_observer {
public:
    virtual ~instance_client_host_observer() = default;
    virtual void device_owned_state_changed(client_odr_client_name client,
                                            const odr::pmx::instance::device_owned_instance_client_state_data& state) = 0;
};

}  // namespace vq::odr::renderer::pmx
