#include "displaytool/display_tool.hpp"

#include "displaytool/command_line.hpp"
#include "displaytool/commands.hpp"
#include "gp/init.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/usb_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

#include <iostream>

namespace displaytool {

namespace {

using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceOSHandle;

constexpr int kUsageError = -1;

// Without -d: every HID device of the maker whose table entry has a display.
void onDeviceAdded(Options const& options, USBDeviceOSHandle const& handle)
{
    VQ::Kestrel2::USBDeviceInfo info;
    if (!VQ::Kestrel2::USBDevice::getDeviceInfoForOSHandle(handle, info, false))
        return;
    USBDeviceDB::Entry const* entry = USBDeviceDB::getEntry(info.productId);
    if (entry && entry->displayType != 0)
        runCommand(options, handle);
}

void runOnDevices(Options const& options)
{
    VQ::Kestrel2::USBDeviceFactory factory;
    if (options.deviceFilter) {
        factory.setCallbacks([options](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            runCommand(options, handle);
        }, nullptr);
        factory.initWithDeviceFilter(*options.deviceFilter, false);
    } else {
        factory.setCallbacks([&options](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            onDeviceAdded(options, handle);
        }, nullptr);
        factory.initWithDeviceFilter(USBDeviceDB::VQHIDDevices, false);
    }
    factory.deInit();
}

}  // namespace

int run(int argc, char** argv)
{
    Options options;
    if (!parseCommandLine(options, argc, argv) || options.command == Help) {
        printUsage(std::cout, options.command == Help);
        return kUsageError;
    }
    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqdisplaytool");
    VQ::Kestrel2::Logging::setDestinationStream(&std::cerr);
    VQ::Kestrel2::Logging::initAllowedCategories();
    std::cout << '\n';
    deviceFound = false;
    runOnDevices(options);
    if (!deviceFound)
        std::cout << "No supported devices found.\n";
    std::cout << '\n';
    VQ::GP::deInit();
    return 0;
}

}  // namespace displaytool
