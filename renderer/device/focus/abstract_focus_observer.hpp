#pragma once

#include "protocol/symbols/client_name.hpp"

#include <memory>

namespace vq::odr::renderer {

class device_client;

// Told by the focus switcher about registrations and focus changes.
class abstract_focus_observer {
public:
    virtual ~abstract_focus_observer() = default;
    virtual void client_registered(client_odr_client_name name) = 0;
    virtual void client_unregistered(client_odr_client_name name) = 0;
    virtual void focus_changed(const std::shared_ptr<device_client>& client) = 0;
};

}  // namespace vq::odr::renderer
