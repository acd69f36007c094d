#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "app/testing/waiting.hpp"
#include "qml/screen/device_display_model.hpp"

#include <memory>

// A display controller over a display model of its own that counts how the
// observers reach it. Queued changes run at once. GUI thread.
namespace vq::odr::renderer::testing {

class recording_display_controller final : public AbstractDeviceDisplayController {
public:
    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override
    {
        ++updates;
        change(model);
    }
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override
    {
        ++direct_calls;
        use(model);
    }

    DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("1.0", "os", "fw", "K61", "serial")};
    int updates = 0;
    int direct_calls = 0;
};

// Runs the event loop until one more batch reached the display model;
// returns whether it did.
inline bool wait_for_batch(const recording_display_controller& controller)
{
    const int before = controller.direct_calls;
    return process_events_until([&] { return controller.direct_calls != before; });
}

}  // namespace vq::odr::renderer::testing
