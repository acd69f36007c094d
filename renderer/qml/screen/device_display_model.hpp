#pragma once

#include "viewmodels/device_info/device_info_model.hpp"

#include <QObject>

#include <memory>

namespace vq::odr::renderer {

// Every view model the screen shows. For now it holds the device information;
// the other view models join it with the screen's pages. GUI thread.
class DeviceDisplayModel : public QObject {
public:
    explicit DeviceDisplayModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);

    DeviceInfoModel& deviceInfo() { return *deviceInfo_; }

private:
    const std::shared_ptr<DeviceInfoModel> deviceInfo_;
};

}  // namespace vq::odr::renderer
