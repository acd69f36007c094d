#pragma once

#include <boost/static_string/static_string.hpp>

#include <cstdint>
#include <string>

// What a USB device is looked for by, and what is known of a found one.
namespace VQ::Kestrel2 {

class USBDeviceOSHandle;

// The kind of interface a filter describes. On Linux only eUSBDeviceTypeHID
// changes how devices are matched; the other kinds are carried for the device
// table and the other platforms' layers.
enum eUSBDeviceType : std::uint32_t {
    eUSBDeviceTypeUSB = 0,        // plain USB device
    eUSBDeviceTypeAudio = 1,      // served by the audio driver (FX2-based devices)
    eUSBDeviceTypeHID = 2,        // HID interface
    eUSBDeviceTypeVendor = 3,     // served by our own USB driver (DFU, bulk displays)
    eUSBDeviceTypeBulkData = 4,   // bulk data interface (host-data pipes)
};

struct USBDeviceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;  // bcdDevice
    std::string manufacturer;
    std::string product;
    std::string serialNumber;
};

// Fixed-capacity strings of a filter: a length byte, the characters and a
// terminating zero. Assigning a longer text throws std::length_error
// ("count > max_size()").
using GUIDString = boost::static_strings::static_string<38>;
using OSClassNameString = boost::static_strings::static_string<52>;

struct USBDeviceFilter {
    USBDeviceFilter() = default;
    // A null C string gives an empty field.
    USBDeviceFilter(eUSBDeviceType type, GUIDString const& guid, char const* osClassName, std::uint16_t vendorId,
                    std::uint16_t productId)
        : type(type), vendorId(vendorId), productId(productId), guid(guid), osClassName(textOrEmpty(osClassName))
    {
    }
    USBDeviceFilter(eUSBDeviceType type, char const* guid, char const* osClassName, std::uint16_t vendorId,
                    std::uint16_t productId)
        : type(type), vendorId(vendorId), productId(productId), guid(textOrEmpty(guid)),
          osClassName(textOrEmpty(osClassName))
    {
    }

    // The identity of a found device from the device cache; the filter is not
    // consulted on Linux.
    bool getDeviceInfoForOSHandle(USBDeviceOSHandle const& handle, USBDeviceInfo& info, bool withStrings) const;

    eUSBDeviceType type = eUSBDeviceTypeUSB;
    std::uint16_t vendorId = 0;   // 0 matches any vendor
    std::uint16_t productId = 0;  // 0 matches any product
    // A device-table interface key or a Windows device-interface GUID in braces.
    GUIDString guid;
    // The macOS driver class that matches the device.
    OSClassNameString osClassName;

private:
    static char const* textOrEmpty(char const* text) { return text ? text : ""; }
};

// True when both serial numbers are known and equal. Devices without a serial
// number never match each other: an empty serial identifies nothing.
inline bool serialNumbersMatch(std::string const& first, std::string const& second)
{
    return !first.empty() && first == second;
}

}  // namespace VQ::Kestrel2
