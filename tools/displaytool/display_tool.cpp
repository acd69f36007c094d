#include "displaytool/display_tool.hpp"

#include "displaytool/command_line.hpp"
#include "displaytool/commands.hpp"
#include "gp/init.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/usb_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "toolcli/exit_codes.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/input_file.hpp"
#include "toolcli/usage_error.hpp"

#include <iostream>

namespace displaytool {

namespace {

using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceOSHandle;

// Without -d: every HID device of the maker whose table entry has a display;
// the others are passed over. False when the command failed on the device.
bool onDeviceAdded(Options const& options, USBDeviceOSHandle const& handle)
{
    VQ::Kestrel2::USBDeviceInfo info;
    if (!VQ::Kestrel2::USBDevice::getDeviceInfoForOSHandle(handle, info, false))
        return true;
    USBDeviceDB::Entry const* entry = USBDeviceDB::getEntry(info.productId);
    if (!entry || entry->displayType == 0)
        return true;
    return runCommand(options, handle);
}

// The picture, text or script of -w and -l, before any device is touched.
bool inputReadable(Options const& options)
{
    const bool readsFile = options.command == Write || options.command == RunLua;
    return !readsFile || toolcli::checkInputFile(options.fileName, std::cerr);
}

// False when the command failed on a device.
bool runOnDevices(Options const& options)
{
    bool succeeded = true;
    VQ::Kestrel2::USBDeviceFactory factory;
    if (options.deviceFilter) {
        factory.setCallbacks([options, &succeeded](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            succeeded &= runCommand(options, handle);
        }, nullptr);
        factory.initWithDeviceFilter(*options.deviceFilter, false);
    } else {
        factory.setCallbacks([&options, &succeeded](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            succeeded &= onDeviceAdded(options, handle);
        }, nullptr);
        factory.initWithDeviceFilter(USBDeviceDB::VQHIDDevices, false);
    }
    factory.deInit();
    return succeeded;
}

}  // namespace

int run(int argc, char** argv)
{
    if (toolcli::printVersionIfAsked(argc, argv, "VQDisplayTool", std::cout))
        return toolcli::eExitSuccess;
    auto arguments = toolcli::withShortHelp(argc, argv);
    Options options;
    if (!parseCommandLine(options, argc, arguments.data()) || options.command == Help) {
        toolcli::reportUsageError(std::cerr, options.problem);
        printUsage(std::cout, options.command == Help);
        return toolcli::eExitUsage;
    }
    if (!inputReadable(options))
        return toolcli::eExitFailed;
    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqdisplaytool");
    VQ::Kestrel2::Logging::setDestinationStream(&std::cerr);
    VQ::Kestrel2::Logging::initAllowedCategories();
    std::cout << '\n';
    deviceFound = false;
    const bool succeeded = runOnDevices(options);
    // Information about every device there is is complete without one; a
    // named device and every other command need one.
    const bool nothingNeeded = options.command == Info && !options.deviceFilter;
    if (!deviceFound) {
        std::cout << "No supported devices found.\n";
        if (!nothingNeeded)  // the command failed: said where errors go too
            std::cerr << "No supported devices found." << std::endl;
    }
    std::cout << '\n';
    VQ::GP::deInit();
    return succeeded && (deviceFound || nothingNeeded) ? toolcli::eExitSuccess : toolcli::eExitFailed;
}

}  // namespace displaytool
