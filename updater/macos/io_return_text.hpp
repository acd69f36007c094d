#pragma once

#include "kestrel2/usb/usb_device.hpp"

namespace VQ::Kestrel2::MacOS {

// The text of a control-transfer result on macOS (USBDevice::statusAsString):
// "success", "device not connected", "(Minus One: -1)", the description
// IOKit gives a common or USB-family return code, else "unknown".
char const* ioReturnText(USBDevice::Status status);

}  // namespace VQ::Kestrel2::MacOS
