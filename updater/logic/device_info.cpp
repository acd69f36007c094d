#include "logic/device_info.hpp"

#include <algorithm>
#include <array>

namespace VQ::TAMK3 {

namespace {

constexpr std::array<std::uint16_t, 6> kAcceptedProductIds = {0x2100, 0x2102, 0x2110, 0x2112, 0x2120, 0x2122};

char const* picturePath(std::uint16_t productId)
{
    switch (productId) {
    case 0x2110:
    case 0x2112: return "TAMK3/pictures/device-tam3-61.png";
    case 0x2120:
    case 0x2122: return "TAMK3/pictures/device-tam3-88.png";
    default: return "TAMK3/pictures/device.png";
    }
}

}  // namespace

bool isAcceptedProductId(std::uint16_t productId)
{
    return std::find(kAcceptedProductIds.begin(), kAcceptedProductIds.end(), productId) != kAcceptedProductIds.end();
}

std::string firmwareVersionText(std::uint16_t bcdDevice)
{
    return std::to_string(bcdDevice >> 8) + "." + std::to_string((bcdDevice >> 4) & 0xF) + "." +
           std::to_string(bcdDevice & 0xF);
}

DeviceInfo describeDevice(Kestrel2::USBDeviceInfo const* connected, std::string troubleshootingUrl)
{
    DeviceInfo info;
    info.newestVersion = kNewestFirmwareText;
    info.troubleshootingUrl = std::move(troubleshootingUrl);
    info.picturePath = picturePath(0);
    if (!connected)
        return info;
    info.vendorId = connected->vendorId;
    info.productId = connected->productId;
    info.version = connected->version;
    info.manufacturer = connected->manufacturer;
    info.product = connected->product;
    info.serialNumber = connected->serialNumber;
    info.installedVersion = firmwareVersionText(connected->version);
    info.updateAvailable = connected->version < kNewestFirmware;
    info.picturePath = picturePath(connected->productId);
    return info;
}

}  // namespace VQ::TAMK3
