#pragma once

#include "viewmodels/device_info/device_info_model.hpp"

#include <memory>

namespace vq::odr::renderer {

// The device information for the screen: the renderer, Lumeros and
// coprocessor firmware versions ("???" when a version file cannot be read),
// the model name and the factory serial in groups of five
// ("66666-66666-66666-66666-66666" when it cannot be read). GUI thread.
std::shared_ptr<DeviceInfoModel> makeDeviceInfoModel();

}  // namespace vq::odr::renderer
