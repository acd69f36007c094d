#pragma once

#include "hidtool/options.hpp"
#include "kestrel2/usb/usb_device_os_handle.hpp"

namespace hidtool {

// The whole program: parses the command line, handles every matching device
// present now, one after another, and returns 0, or -1 after a usage error,
// -h, a bad data file or script file, without a device (but for -i) and when
// the action failed on a device.
int run(int argc, char** argv);

// The per-device sequence: connect, describe and run the action of `options`.
// False when the action failed on the device; a device passed over (another
// serial number, not to be opened) is no failure.
bool runCommand(VQ::Kestrel2::USBDeviceOSHandle const& handle, VQ::Kestrel2::USBDeviceFilter const& filter,
                Options const& options);

}  // namespace hidtool
