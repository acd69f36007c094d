#include "hidtool/hid_tool.hpp"

#include "gp/init.hpp"
#include "hidtool/lua_device_api.hpp"
#include "hidtool/test_hid_device.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/usb_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "toolcli/exit_codes.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/input_file.hpp"
#include "toolcli/usage_error.hpp"
#include "toollua/interpreter.hpp"
#include "usbtool/data_file.hpp"

#include <iostream>

namespace hidtool {

namespace {

using VQ::Kestrel2::HIDReport;
using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceOSHandle;

// Set when a device was connected by the per-device sequence.
bool deviceHandled = false;

bool readReport(TestHIDDevice& device, Options const& options)
{
    HIDReport report(device.reportSizeOrDefault(options.reportId), std::uint8_t(options.reportId));
    const bool read = options.feature ? device.getAndPrintFeatureReport(report) : device.getAndPrintInputReport(report);
    if (!read || options.outputName.empty())
        return read;
    return usbtool::saveDataFile(std::cout, options.outputName, report.data() + 1, report.size());
}

bool writeReport(TestHIDDevice& device, Options const& options)
{
    std::vector<std::uint8_t> bytes{std::uint8_t(options.reportId)};
    bytes.insert(bytes.end(), options.data.begin(), options.data.end());
    const HIDReport report(std::move(bytes));
    return options.feature ? device.sendFeatureReport(report) : device.sendOutputReport(report);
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

// True when the script ran to its end; its result changes nothing that
// follows on the device.
bool runScript(TestHIDDevice& device, std::string const& script)
{
    toollua::openState([&device](lua_State* L) { registerDeviceAPI(L, device); });
    const bool ran = toollua::runScriptFile(script);
    toollua::closeState();
    return ran;
}

// Without a kind among the words, every report is shown. Runs until a signal
// ends the process.
[[noreturn]] void monitor(TestHIDDevice& device, std::uint32_t flags)
{
    std::cout << "\nStarting event monitoring." << std::endl;
    device.startEventMonitor(flags & eMonitorAll ? flags : flags | eMonitorAll);
}

// The tests report what they find; running them is their success.
bool act(TestHIDDevice& device, Options const& options)
{
    switch (options.mode) {
    case eModeMonitor: monitor(device, options.monitorFlags);  // never returns
    case eModeRead: return readReport(device, options);
    case eModeWrite: return writeReport(device, options);
    case eModeTest: runTests(device, options.testFlags); return true;
    case eModeLua: return runScript(device, options.scriptName);
    default: return true;
    }
}

// Without -d or -v: the maker's HID devices whose product has a HID row; the
// others are passed over.
bool processDevice(USBDeviceOSHandle const& handle, USBDeviceFilter const& filter, Options const& options)
{
    VQ::Kestrel2::USBDeviceInfo info;
    if (VQ::Kestrel2::USBDevice::getDeviceInfoForOSHandle(handle, info, false)
        && USBDeviceDB::getDeviceFilter(info.productId, VQ::Kestrel2::eUSBDeviceTypeHID))
        return runCommand(handle, filter, options);
    return true;
}

// False when the action failed on a device.
bool runOnDevices(Options const& options)
{
    bool succeeded = true;
    VQ::Kestrel2::USBDeviceFactory factory;
    if (options.filter) {
        factory.setCallbacks(
            [copy = Options(options), &succeeded](USBDeviceOSHandle const& handle, USBDeviceFilter const& filter) {
                succeeded &= runCommand(handle, filter, copy);
            },
            nullptr);
        factory.initWithDeviceFilter(*options.filter, false);
    } else {
        factory.setCallbacks([&options, &succeeded](USBDeviceOSHandle const& handle, USBDeviceFilter const& filter) {
            succeeded &= processDevice(handle, filter, options);
        }, nullptr);
        factory.initWithDeviceFilter(USBDeviceDB::VQHIDDevices, false);
    }
    factory.deInit();
    return succeeded;
}

}  // namespace

bool runCommand(USBDeviceOSHandle const& handle, USBDeviceFilter const& /*filter*/, Options const& options)
{
    if (!options.serial.empty()) {
        VQ::Kestrel2::USBDeviceInfo info;
        if (!VQ::Kestrel2::USBDevice::getDeviceInfoForOSHandle(handle, info, true) || info.serialNumber != options.serial)
            return true;
    }
    TestHIDDevice device(options.mode == eModeLua);
    if (!device.connectAndDescribe(handle))
        return true;
    device.setPlain(options.plain);
    deviceHandled = true;
    const bool done = act(device, options);
    if (device.hidDevice().isConnected())
        device.hidDevice().disconnect();
    std::cout << std::endl;
    return done;
}

int run(int argc, char** argv)
{
    if (toolcli::printVersionIfAsked(argc, argv, "VQHIDTool", std::cout))
        return toolcli::eExitSuccess;
    const auto arguments = toolcli::withShortHelp(argc, argv);
    Options options;
    switch (parseCommandLine(options, argc, arguments.data(), std::cerr)) {
    case ParseResult::eOk: break;
    case ParseResult::eDataFileError: return toolcli::eExitUsage;
    case ParseResult::eHelp:
    case ParseResult::eUsageError:
        toolcli::reportUsageError(std::cerr, options.problem);
        printUsage(std::cout, options.mode == eModeHelp);
        return toolcli::eExitUsage;
    }
    if (options.mode == eModeLua && !toolcli::checkInputFile(options.scriptName, std::cerr))
        return toolcli::eExitFailed;
    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqhidtool");
    VQ::Kestrel2::Logging::setDestinationStream(&std::cerr);
    VQ::Kestrel2::Logging::setReportLevel(VQ::Kestrel2::Logging::info);
    VQ::Kestrel2::Logging::initAllowedCategories();
    std::cout << std::endl;
    deviceHandled = false;
    const bool succeeded = runOnDevices(options);
    // Information about every device there is is complete without one; a
    // named device and every other action need one.
    const bool nothingNeeded = options.mode == eModeInfo && !options.filter;
    if (!deviceHandled) {
        std::cout << "No supported devices found.\n" << std::endl;
        if (!nothingNeeded)  // the action failed: said where errors go too
            std::cerr << "No supported devices found." << std::endl;
    }
    VQ::GP::deInit();
    return succeeded && (deviceHandled || nothingNeeded) ? toolcli::eExitSuccess : toolcli::eExitFailed;
}

}  // namespace hidtool
