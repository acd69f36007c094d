#include "hidtool/hid_tool.hpp"

#include "gp/init.hpp"
#include "hidtool/lua_device_api.hpp"
#include "hidtool/test_hid_device.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/usb_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "toollua/interpreter.hpp"
#include "usbtool/data_file.hpp"

#include <fstream>
#include <iostream>

namespace hidtool {

namespace {

using VQ::Kestrel2::HIDReport;
using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceOSHandle;

constexpr int kUsageError = -1;

// Set when a device was connected by the per-device sequence.
bool deviceHandled = false;

void readReport(TestHIDDevice& device, Options const& options)
{
    HIDReport report(device.reportSizeOrDefault(options.reportId), std::uint8_t(options.reportId));
    const bool read = options.feature ? device.getAndPrintFeatureReport(report) : device.getAndPrintInputReport(report);
    if (!read || options.outputName.empty())
        return;
    std::ofstream file(options.outputName, std::ios::trunc);
    if (!file) {
        std::cout << "\nError writing data to file '" << options.outputName << "'" << std::endl;
        return;
    }
    usbtool::writeDataFile(file, report.data() + 1, report.size());
}

void writeReport(TestHIDDevice& device, Options const& options)
{
    std::vector<std::uint8_t> bytes{std::uint8_t(options.reportId)};
    bytes.insert(bytes.end(), options.data.begin(), options.data.end());
    const HIDReport report(std::move(bytes));
    if (options.feature)
        device.sendFeatureReport(report);
    else
        device.sendOutputReport(report);
}

void runTests(TestHIDDevice& device, std::uint32_t tests)
{
    if (tests & eTestBasic)
        device.runBasicTest();
    if (tests & eTestDisplay)
        device.runDisplayTests();
    if (tests & eTestUser)
        device.runUserDataTest();
}

// The script's result changes nothing that follows.
void runScript(TestHIDDevice& device, std::string const& script)
{
    toollua::openState([&device](lua_State* L) { registerDeviceAPI(L, device); });
    toollua::runScriptFile(script);
    toollua::closeState();
}

// Without a kind among the words, every report is shown. Runs until a signal
// ends the process.
[[noreturn]] void monitor(TestHIDDevice& device, std::uint32_t flags)
{
    std::cout << "\nStarting event monitoring." << std::endl;
    device.startEventMonitor(flags & eMonitorAll ? flags : flags | eMonitorAll);
}

void act(TestHIDDevice& device, Options const& options)
{
    switch (options.mode) {
    case eModeMonitor: monitor(device, options.monitorFlags); break;
    case eModeRead: readReport(device, options); break;
    case eModeWrite: writeReport(device, options); break;
    case eModeTest: runTests(device, options.testFlags); break;
    case eModeLua: runScript(device, options.scriptName); break;
    default: break;
    }
}

// Without -d or -v: the maker's HID devices whose product has a HID row.
void processDevice(USBDeviceOSHandle const& handle, USBDeviceFilter const& filter, Options const& options)
{
    VQ::Kestrel2::USBDeviceInfo info;
    if (VQ::Kestrel2::USBDevice::getDeviceInfoForOSHandle(handle, info, false)
        && USBDeviceDB::getDeviceFilter(info.productId, VQ::Kestrel2::eUSBDeviceTypeHID))
        runCommand(handle, filter, options);
}

void runOnDevices(Options const& options)
{
    VQ::Kestrel2::USBDeviceFactory factory;
    if (options.filter) {
        factory.setCallbacks([copy = Options(options)](USBDeviceOSHandle const& handle, USBDeviceFilter const& filter) {
            runCommand(handle, filter, copy);
        }, nullptr);
        factory.initWithDeviceFilter(*options.filter, false);
    } else {
        factory.setCallbacks([&options](USBDeviceOSHandle const& handle, USBDeviceFilter const& filter) {
            processDevice(handle, filter, options);
        }, nullptr);
        factory.initWithDeviceFilter(USBDeviceDB::VQHIDDevices, false);
    }
    factory.deInit();
}

}  // namespace

void runCommand(USBDeviceOSHandle const& handle, USBDeviceFilter const& /*filter*/, Options const& options)
{
    if (!options.serial.empty()) {
        VQ::Kestrel2::USBDeviceInfo info;
        if (!VQ::Kestrel2::USBDevice::getDeviceInfoForOSHandle(handle, info, true) || info.serialNumber != options.serial)
            return;
    }
    TestHIDDevice device(options.mode == eModeLua);
    if (!device.connectAndDescribe(handle))
        return;
    device.setPlain(options.plain);
    deviceHandled = true;
    act(device, options);
    if (device.hidDevice().isConnected())
        device.hidDevice().disconnect();
    std::cout << std::endl;
}

int run(int argc, char const* const* argv)
{
    Options options;
    switch (parseCommandLine(options, argc, argv, std::cerr)) {
    case ParseResult::eOk: break;
    case ParseResult::eDataFileError: return kUsageError;
    case ParseResult::eHelp:
    case ParseResult::eUsageError:
        printUsage(std::cout, options.mode == eModeHelp);
        return kUsageError;
    }
    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqhidtool");
    VQ::Kestrel2::Logging::setDestinationStream(&std::cerr);
    VQ::Kestrel2::Logging::setReportLevel(VQ::Kestrel2::Logging::info);
    VQ::Kestrel2::Logging::initAllowedCategories();
    std::cout << std::endl;
    deviceHandled = false;
    runOnDevices(options);
    if (!deviceHandled)
        std::cout << "No supported devices found.\n" << std::endl;
    VQ::GP::deInit();
    return 0;
}

}  // namespace hidtool
