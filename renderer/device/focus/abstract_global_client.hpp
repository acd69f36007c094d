#pragma once

#include "device/actions/client_action.hpp"
#include "device/actions/device_action.hpp"

namespace vq::odr::renderer {

// The filter that sees every action on both roads before the clients and the
// device do: true when it consumed the action.
class abstract_global_client {
public:
    virtual ~abstract_global_client() = default;
    virtual bool handle_client_action(const client_action& action) = 0;
    virtual bool handle_device_action(const device_action& action) = 0;
};

}  // namespace vq::odr::renderer
