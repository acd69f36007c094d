#pragma once

#include "kestrel2/usb/usb_device.hpp"

#include <ostream>

namespace usbtool {

// Bit 7 of bmRequestType: the data stage goes from the device to the host.
inline constexpr std::uint8_t kDeviceToHost = 0x80;

// Sends one control request with the library's default time-out and prints
// it: "USB Device Vendor Read 0xb3 wValue: 0x0000 wIndex: 0x0001", then
// "FAILED.", "SUCCEEDED." for a write, "No data." for an empty read, or every
// byte of the read buffer, 16 to a line. `request.data` holds wLength bytes.
// True when the transfer succeeded.
bool sendControlRequest(std::ostream& out, VQ::Kestrel2::USBDevice& device, VQ::Kestrel2::USBDevice::Request& request);

}  // namespace usbtool
