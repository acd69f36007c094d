#pragma once

#include "base/util/nonnull_function.hpp"

#include <functional>

namespace vq::odr::renderer {

class DeviceDisplayModel;

// The one door through which clients, model observers and the device
// application change the display model, whose view models the screen shows.
class AbstractDeviceDisplayController {
public:
    virtual ~AbstractDeviceDisplayController() = default;

    // Queues the change for the GUI thread and returns at once, also on the
    // GUI thread; changes run in the order they were queued. Any thread.
    virtual void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) = 0;
    // Runs `use` at once on the calling thread, which must be the GUI thread.
    virtual void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) = 0;
};

}  // namespace vq::odr::renderer
