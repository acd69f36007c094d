#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"

#include <cstdint>
#include <string>

namespace VQ {

// What the updater shows of a keyboard: its identity as read when it was
// connected, and how its firmware compares with the one the updater ships.
struct DeviceInfo {
    std::uint16_t vendorId = 0;   // 0 when none is connected
    std::uint16_t productId = 0;  // 0 when none is connected
    std::uint16_t version = 0;    // bcdDevice, 0 when none is connected
    std::string manufacturer;
    std::string product;
    std::string serialNumber;
    std::string installedVersion;  // made from `version`; empty when none is connected
    std::string newestVersion;
    bool updateAvailable = false;
    std::string picturePath;  // relative to the application's resource folder
    std::string troubleshootingUrl;
};

namespace TAMK3 {

// The firmware the updater ships.
constexpr std::uint16_t kNewestFirmware = 0x0207;
inline constexpr char kNewestFirmwareText[] = "2.0.7";

// The K49, K61 and K88 in application and in DFU mode; not the K32.
bool isAcceptedProductId(std::uint16_t productId);

// In DFU mode a keyboard enumerates under (application id & 0xFFF0) | 2.
constexpr bool isDFUModeProductId(std::uint16_t productId)
{
    return (productId & 0x000F) == 2;
}

// bcdDevice as "major.minor.patch": the high byte, bits 4-7 and bits 0-3 in
// decimal (0x0207 is "2.0.7", 0x1234 is "18.3.4").
std::string firmwareVersionText(std::uint16_t bcdDevice);

// The record of a connected keyboard (null: none connected).
DeviceInfo describeDevice(Kestrel2::USBDeviceInfo const* connected, std::string troubleshootingUrl);

}  // namespace TAMK3
}  // namespace VQ
