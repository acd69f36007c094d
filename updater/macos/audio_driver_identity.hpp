#pragma once

#include "macos/macos_platform.hpp"

#include <array>
#include <cstdint>
#include <string>

// The identity of devices served by the maker's audio driver, which its user
// client hands out as a 110-byte record.
namespace VQ::Kestrel2::MacOS {

struct BrolanUSBDeviceInfo {
    static constexpr std::size_t kSize = 110;

    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serialNumber;
    std::string productName;
    std::string manufacturerName;
    // 0 while the driver has not read the device yet.
    std::uint16_t firmwareVersion = 0;

    // Numbers little-endian; each name field is 33 bytes, read up to its
    // first zero byte.
    static BrolanUSBDeviceInfo fromBytes(std::array<std::uint8_t, kSize> const& bytes);
};

// Asks the driver's user client (type 0) for the record (method 3). While
// the version reads 0 the call is repeated up to three times, after 100,
// 200 and 300 ms; a version still 0 is reported as it is. False when no
// connection can be opened or a call fails. Traces go to the category
// "FX2Device" at level info.
bool getAudioDriverDeviceInfo(MacPlatform& platform, IOObject service, USBDeviceInfo& info, bool withStrings);

}  // namespace VQ::Kestrel2::MacOS
