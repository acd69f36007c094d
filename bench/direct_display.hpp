#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "qml/screen/device_display_model.hpp"

#include <functional>
#include <memory>

// A display controller over a display model of its own that runs every job
// at once on the calling thread.
namespace vq::bench {

class direct_display final : public odr::renderer::AbstractDeviceDisplayController {
public:
    void updateDeviceModel(vq::nonnull_function<void(odr::renderer::DeviceDisplayModel&)> change) override
    {
        change(model);
    }
    void withDeviceModel(const std::function<void(odr::renderer::DeviceDisplayModel&)>& use) override { use(model); }

    odr::renderer::DeviceDisplayModel model{
        std::make_shared<odr::renderer::DeviceInfoModel>("1.0", "os", "fw", "K61", "serial")};
};

}  // namespace vq::bench
