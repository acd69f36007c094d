#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "qml/screen/device_display_model.hpp"

#include <QCoreApplication>

#include <chrono>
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

// Runs the event loop until one more batch reached the display model, for
// at most five seconds.
inline void wait_for_batch(const recording_display_controller& controller)
{
    const int before = controller.direct_calls;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (controller.direct_calls == before && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

}  // namespace vq::odr::renderer::testing
