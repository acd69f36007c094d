#pragma once

#include "clients/instance/instance_page_request.hpp"
#include "device/actions/client_action.hpp"

#include <optional>

namespace vq::odr::renderer {

// Takes some client actions from a client before its own handling and turns
// them into page requests of the client. Event thread.
class abstract_device_action_filter {
public:
    virtual ~abstract_device_action_filter() = default;
    virtual bool takes_action(const client_action& action) const = 0;
    // Nothing when the action asks for no page change.
    virtual std::optional<pmx::instance_page_request> page_request(const client_action& action) const = 0;
};

}  // namespace vq::odr::renderer
