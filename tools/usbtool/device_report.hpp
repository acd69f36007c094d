#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"

#include <cstdint>
#include <ostream>

// What the USB tool prints about every device it handles.
namespace usbtool {

// Vendor and product id, the three strings and the firmware revision.
void printDeviceInfo(std::ostream& out, VQ::Kestrel2::USBDeviceInfo const& info);

// Whether the two low digits of bcdDevice are decimal digits.
void checkBCDVersion(std::ostream& out, std::uint16_t version);

// The names of the usages of the maker's vendor HID page in this tool's
// report descriptor dumps: those of the shared dump, with "Pad Data" and
// "Padding", and "Undefined" for a usage it does not know.
char const* vendorUsageName(std::uint32_t usage);

}  // namespace usbtool
