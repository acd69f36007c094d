#pragma once

#include "displaytool/options.hpp"

namespace VQ::Kestrel2 {
class USBDeviceOSHandle;
}

namespace displaytool {

// Set when a device has been connected in this run.
extern bool deviceFound;

// Connects the device (skipped without a word when a serial number was given
// and differs), connects display `displayIndex`, runs the command of the
// options on it and disconnects again. Errors are printed; none ends the run.
// False when the command could not be carried out on the device.
bool runCommand(Options const& options, VQ::Kestrel2::USBDeviceOSHandle const& handle);

}  // namespace displaytool
