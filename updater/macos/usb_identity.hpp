#pragma once

#include "macos/macos_platform.hpp"

#include <string>

// A device's identity and strings read through its USB device interface.
namespace VQ::Kestrel2::MacOS {

// A string descriptor in US English (GET_DESCRIPTOR of type 3, 512 bytes),
// converted from UTF-16 to UTF-8. False when the request fails or the
// answer is no string descriptor (type other than 3, bLength below 2);
// bLength 2 or 3 is the empty string.
bool readDescriptorString(MacPlatform::DeviceInterface& device, std::uint8_t index, std::string& text);

// Vendor id, product id and bcdDevice from the interface; with strings also
// the device descriptor's manufacturer, product and serial-number strings (an
// index 0 or an unreadable string leaves that one empty). False when the
// device descriptor cannot be read or is shorter than 18 bytes.
bool readInterfaceIdentity(MacPlatform::DeviceInterface& device, USBDeviceInfo& info, bool withStrings);

// The same through an interface opened for the service; false when none can
// be opened ("Couldn't create a USB device interface (%08x)" on standard
// output).
bool readServiceIdentity(MacPlatform& platform, IOObject service, USBDeviceInfo& info, bool withStrings);

// The interface of a service, null after the message above.
std::unique_ptr<MacPlatform::DeviceInterface> openDeviceInterface(MacPlatform& platform, IOObject service);

}  // namespace VQ::Kestrel2::MacOS
