#pragma once

#include "macos/macos_platform.hpp"

// The identity of HID services, read from the registry once and kept in a
// process-wide cache guarded by its own mutex.
namespace VQ::Kestrel2::MacOS {

// The cached identity, or the registry's (then cached); false only when
// the properties cannot be read.
bool getHIDDeviceInfo(MacPlatform& platform, IOObject service, USBDeviceInfo& info);

// Drops the service's entry when it terminates.
void forgetHIDDevice(IOObject service);

}  // namespace VQ::Kestrel2::MacOS
