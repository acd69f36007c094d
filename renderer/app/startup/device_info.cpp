#include "app/startup/device_info.hpp"

#include "app/startup/renderer_version.hpp"
#include "app/startup/version_or.hpp"
#include "board/factory/factory_data.hpp"
#include "board/model/hardware_model.hpp"
#include "board/versions/version_files.hpp"

#include <string_view>

namespace vq::odr::renderer {
namespace {

constexpr std::string_view unknown_version = "???";
constexpr std::string_view unknown_serial = "66666-66666-66666-66666-66666";

}  // namespace

std::shared_ptr<DeviceInfoModel> makeDeviceInfoModel()
{
    const auto serial = vq::stm32mp1::read_factory_serial(vq::stm32mp1::factory_partition_path().c_str());
    const auto formatted = serial ? vq::stm32mp1::format_factory_serial(*serial)
                                  : vq::stm32mp1::formatted_factory_serial(unknown_serial.data(), unknown_serial.size());
    return std::make_shared<DeviceInfoModel>(
        renderer_version, version_or(vq::stm32mp1::cached_lumeros_version(), unknown_version),
        version_or(vq::stm32mp1::cached_coprocessor_firmware_version(), unknown_version),
        vq::stm32mp1::hardware_model_name(), std::string_view(formatted.data(), formatted.size()));
}

}  // namespace vq::odr::renderer
