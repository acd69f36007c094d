#include "usbtool/usbtool.hpp"

#include "gp/init.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/dump/descriptor_dump.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "kestrel2/usb/vquc_device.hpp"
#include "usbtool/control_request.hpp"
#include "usbtool/data_file.hpp"
#include "usbtool/device_report.hpp"
#include "usbtool/options.hpp"
#include "usbtool/usage.hpp"
#include "usbtool/vendor_request_test.hpp"

#include <fstream>
#include <iostream>

namespace usbtool {

namespace {

using VQ::Kestrel2::USBDevice;
using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceInfo;
using VQ::Kestrel2::USBDeviceOSHandle;

// Sends the request of -r or -w; the data of a read also go to the -o file.
void sendRequest(USBDevice& device, Options const& options)
{
    USBDevice::Request request = *options.request;
    std::vector<std::uint8_t> data = options.data;  // each device gets a fresh buffer
    request.data = data.data();
    sendControlRequest(std::cout, device, request);
    if (!(request.bmRequestType & kDeviceToHost) || options.outputFile.empty() || request.transferred == 0)
        return;
    std::ofstream file(options.outputFile, std::ios::trunc);
    if (file) {
        writeDataFile(file, data.data(), request.transferred);
        file.close();
    }
    if (!file)
        std::cout << "\nError writing data to file '" << options.outputFile << "'" << std::endl;
}

// True when the device was opened and handled.
bool handleDevice(USBDeviceOSHandle const& handle, Options const& options)
{
    if (!options.serial.empty()) {
        USBDeviceInfo info;
        if (!USBDevice::getDeviceInfoForOSHandle(handle, info, true) || info.serialNumber != options.serial)
            return false;
    }
    VQ::Kestrel2::VQUCDevice device;
    if (!device.connect(handle))
        return false;
    printDeviceInfo(std::cout, device.getUSBDeviceInfo());
    std::cout << '\n';
    if (options.dumpDescriptors)
        VQ::Kestrel2::USB::dumpDescriptors(device, VQ::Kestrel2::USB::eDumpDevice |
                                                       VQ::Kestrel2::USB::eDumpConfiguration,
                                           vendorUsageName);
    if (options.request)
        sendRequest(device, options);
    if (options.test) {
        testVendorRequests(device, std::cout, std::cerr);
        std::cout << '\n';
        checkBCDVersion(std::cout, device.getUSBDeviceInfo().version);
    }
    if (device.isConnected())
        device.disconnect();
    return true;
}

// With -d the matches of its filter; otherwise every device of the maker
// whose product has a DFU filter in the device table. True when one was handled.
bool handleDevices(Options const& options)
{
    bool found = false;
    VQ::Kestrel2::USBDeviceFactory factory;
    if (options.deviceFilter) {
        factory.setCallbacks([&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            found |= handleDevice(handle, options);
        }, nullptr);
        factory.initWithDeviceFilter(*options.deviceFilter, false);
    } else {
        factory.setCallbacks([&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            USBDeviceInfo info;
            if (USBDevice::getDeviceInfoForOSHandle(handle, info, false) &&
                USBDeviceDB::getDeviceFilter(info.productId, VQ::Kestrel2::eUSBDeviceTypeVendor))
                found |= handleDevice(handle, options);
        }, nullptr);
        factory.initWithDeviceFilter(USBDeviceDB::VQUSBDevices, false);
    }
    factory.deInit();
    return found;
}

}  // namespace

int run(int argc, char const* const* argv)
{
    Options options;
    switch (parseCommandLine(options, argc, argv, std::cerr)) {
    case ParseResult::eOk: break;
    case ParseResult::eHelp: printUsage(std::cout, true); return eExitFailure;
    case ParseResult::eUsageError: printUsage(std::cout, false); return eExitFailure;
    case ParseResult::eDataFileError: return eExitFailure;
    }

    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqusbtool");
    VQ::Kestrel2::Logging::setDestinationStream(&std::cerr);
    VQ::Kestrel2::Logging::setReportLevel(VQ::Kestrel2::Logging::info);
    VQ::Kestrel2::Logging::initAllowedCategories();
    std::cout << std::endl;
    if (!handleDevices(options))
        std::cout << "No supported devices found." << std::endl;
    std::cout << std::endl;
    VQ::GP::deInit();
    return eExitSuccess;
}

}  // namespace usbtool
