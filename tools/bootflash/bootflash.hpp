#pragma once

#include "bootflash/command_line.hpp"
#include "kestrel2/usb/usb_device.hpp"
#include "kestrel2/usb/usb_device_os_handle.hpp"
#include "toolcli/exit_codes.hpp"

#include <string>

namespace VQ::Kestrel2 {
class CyBtldrDevice;
}

namespace bootflash {

// The exit codes of BootFlashTool: the family's.
enum ExitCode {
    eExitSuccess = toolcli::eExitSuccess,
    // On at least one device, or for want of a device or of a readable file.
    eExitFlashingFailed = toolcli::eExitFailed,
    eExitUsage = toolcli::eExitUsage,  // after a usage error or the help text
};

// The whole program.
int run(int argc, char** argv);

// What the program found and did.
struct Outcome {
    bool found = false;   // a device could be opened
    bool failed = false;  // flashing failed on a device
};

// The action for one enumerated device.
void onDeviceFound(VQ::Kestrel2::USBDeviceOSHandle const& handle, Options const& options, Outcome& outcome);

// Restarts the device's coprocessor in its bootloader and connects
// `bootloader` to the bootloader's HID device, which has the same serial
// number; true when connected.
bool switchToBootloader(VQ::Kestrel2::CyBtldrDevice& bootloader, VQ::Kestrel2::USBDevice& runtime);

// Programs the file through the bootloader; a result code.
int flashDevice(VQ::Kestrel2::CyBtldrDevice& bootloader, std::string const& path);

// "SUCCESS", "error reading input file", ...; "an unknown error occurred".
std::string errorText(int code);

}  // namespace bootflash
