#include "usbtool/usbtool.hpp"

#include "gp/init.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/dump/descriptor_dump.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "kestrel2/usb/vquc_device.hpp"
#include "toolcli/exit_codes.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/usage_error.hpp"
#include "usbtool/control_request.hpp"
#include "usbtool/data_file.hpp"
#include "usbtool/device_report.hpp"
#include "usbtool/options.hpp"
#include "usbtool/usage.hpp"
#include "usbtool/vendor_request_test.hpp"

#include <iostream>

namespace usbtool {

namespace {

using VQ::Kestrel2::USBDevice;
using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceInfo;
using VQ::Kestrel2::USBDeviceOSHandle;

// Sends the request of -r or -w; the data of a read also go to the -o file.
// False when the request failed or the file could not be written.
bool sendRequest(USBDevice& device, Options const& options)
{
    USBDevice::Request request = *options.request;
    std::vector<std::uint8_t> data = options.data;  // each device gets a fresh buffer
    request.data = data.data();
    if (!sendControlRequest(std::cout, device, request))
        return false;
    if (!(request.bmRequestType & kDeviceToHost) || options.outputFile.empty() || request.transferred == 0)
        return true;
    return saveDataFile(std::cout, options.outputFile, data.data(), request.transferred);
}

// What the enumeration met.
struct Outcome {
    bool handled = false;  // a device was opened and handled
    bool failed = false;   // a request failed on a device
};

// Passes over a device of another serial number or one that does not open.
void handleDevice(USBDeviceOSHandle const& handle, Options const& options, Outcome& outcome)
{
    if (!options.serial.empty()) {
        USBDeviceInfo info;
        if (!USBDevice::getDeviceInfoForOSHandle(handle, info, true) || info.serialNumber != options.serial)
            return;
    }
    VQ::Kestrel2::VQUCDevice device;
    if (!device.connect(handle))
        return;
    outcome.handled = true;
    printDeviceInfo(std::cout, device.getUSBDeviceInfo());
    std::cout << '\n';
    if (options.dumpDescriptors)
        VQ::Kestrel2::USB::dumpDescriptors(device, VQ::Kestrel2::USB::eDumpDevice |
                                                       VQ::Kestrel2::USB::eDumpConfiguration,
                                           vendorUsageName);
    if (options.request && !sendRequest(device, options))
        outcome.failed = true;
    // The self test reports what it finds; running it is its success.
    if (options.test) {
        testVendorRequests(device, std::cout, std::cerr);
        std::cout << '\n';
        checkBCDVersion(std::cout, device.getUSBDeviceInfo().version);
    }
    if (device.isConnected())
        device.disconnect();
}

// With -d the matches of its filter; otherwise every device of the maker
// whose product has a DFU filter in the device table.
Outcome handleDevices(Options const& options)
{
    Outcome outcome;
    VQ::Kestrel2::USBDeviceFactory factory;
    if (options.deviceFilter) {
        factory.setCallbacks([&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            handleDevice(handle, options, outcome);
        }, nullptr);
        factory.initWithDeviceFilter(*options.deviceFilter, false);
    } else {
        factory.setCallbacks([&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            USBDeviceInfo info;
            if (USBDevice::getDeviceInfoForOSHandle(handle, info, false) &&
                USBDeviceDB::getDeviceFilter(info.productId, VQ::Kestrel2::eUSBDeviceTypeVendor))
                handleDevice(handle, options, outcome);
        }, nullptr);
        factory.initWithDeviceFilter(USBDeviceDB::VQUSBDevices, false);
    }
    factory.deInit();
    return outcome;
}

// Information about every device there is is complete without one; a named
// device, a descriptor dump, a request or the self test needs one.
bool needsDevice(Options const& options)
{
    return options.deviceFilter || options.dumpDescriptors || options.request || options.test;
}

}  // namespace

int run(int argc, char** argv)
{
    if (toolcli::printVersionIfAsked(argc, argv, "VQUSBTool", std::cout))
        return toolcli::eExitSuccess;
    const auto arguments = toolcli::withShortHelp(argc, argv);
    Options options;
    switch (parseCommandLine(options, argc, arguments.data(), std::cerr)) {
    case ParseResult::eOk: break;
    case ParseResult::eHelp: printUsage(std::cout, true); return toolcli::eExitUsage;
    case ParseResult::eUsageError:
        toolcli::reportUsageError(std::cerr, options.problem);
        printUsage(std::cout, false);
        return toolcli::eExitUsage;
    case ParseResult::eDataFileError: return toolcli::eExitUsage;
    }

    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqusbtool");
    VQ::Kestrel2::Logging::setDestinationStream(&std::cerr);
    VQ::Kestrel2::Logging::setReportLevel(VQ::Kestrel2::Logging::info);
    VQ::Kestrel2::Logging::initAllowedCategories();
    std::cout << std::endl;
    const Outcome outcome = handleDevices(options);
    if (!outcome.handled)
        (needsDevice(options) ? std::cerr : std::cout) << "No supported devices found." << std::endl;
    std::cout << std::endl;
    VQ::GP::deInit();
    const bool done = !outcome.failed && (outcome.handled || !needsDevice(options));
    return done ? toolcli::eExitSuccess : toolcli::eExitFailed;
}

}  // namespace usbtool
