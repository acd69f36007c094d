#pragma once

#include "models/connection/accessibility.hpp"

// The device's accessibility hub as far as the agent link needs it: the
// accessibility status that the agent reports. The zones and the events sent
// to the agent join with the device application. Event thread.
namespace vq::odr::renderer {

class accessibility_hub {
public:
    void set_status(protocol::accessibility_status status) { status_ = status; }
    protocol::accessibility_status status() const { return status_; }

private:
    protocol::accessibility_status status_;
};

}  // namespace vq::odr::renderer
