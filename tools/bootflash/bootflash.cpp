#include "bootflash/bootflash.hpp"

#include "bootflash/cy_btldr_device.hpp"
#include "bootflash/cyacd_file.hpp"
#include "bootflash/protocol.hpp"
#include "bootflash/result_codes.hpp"
#include "gp/init.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/input_file.hpp"
#include "toolcli/progress_line.hpp"
#include "toolcli/usage_error.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#ifndef VQ_BOOTFLASH_SWITCH_VALUE
#error "VQ_BOOTFLASH_SWITCH_VALUE and VQ_BOOTFLASH_SWITCH_INDEX (the switch request's guards) must be set by the build"
#endif

namespace bootflash {

namespace {

using VQ::Kestrel2::CyBtldrDevice;
using VQ::Kestrel2::USBDevice;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceInfo;
using VQ::Kestrel2::USBDeviceOSHandle;

constexpr std::uint8_t kSwitchRequestType = 0x42;  // host to device, vendor, endpoint
constexpr std::uint8_t kSwitchRequest = 0x8F;
constexpr std::uint16_t kSwitchValue = VQ_BOOTFLASH_SWITCH_VALUE;
constexpr std::uint16_t kSwitchIndex = VQ_BOOTFLASH_SWITCH_INDEX;
constexpr auto kBootloaderStart = std::chrono::seconds(5);

void listDevice(USBDeviceInfo const& info)
{
    char ids[32];
    std::snprintf(ids, sizeof ids, "0x%04x - 0x%04x", info.vendorId, info.productId);
    std::cout << ids << "\n" << info.manufacturer << "\n" << info.product << "\n" << info.serialNumber << "\n"
              << "Firmware Rev. " << (info.version & 0xFF) << "\n" << std::endl;
}

bool writeDevice(USBDevice& runtime, Options const& options)
{
    CyBtldrDevice bootloader;
    std::cout << "-> switching to bootloader mode..." << std::endl;
    switchToBootloader(bootloader, runtime);
    if (!bootloader.isConnected()) {
        std::cout << "-> FAILED!" << std::endl;
        return false;
    }
    std::cout << "-> SUCCESS.\n-> start programming..." << std::endl;
    const int result = flashDevice(bootloader, options.path);
    if (result == eSuccess)
        std::cout << "-> device was programmed successfully." << std::endl;
    else
        std::cout << " *** " << errorText(result) << " ***" << std::endl;
    bootloader.disconnect();
    return result == eSuccess;
}

}  // namespace

std::string errorText(int code)
{
    static const std::map<int, char const*> kTexts = {
        {eSuccess, "SUCCESS"},
        {eFileError, "error reading input file"},
        {eInvalidLength, "result packet does not have enough data"},
        {eInvalidData, "result packet does not contain valid data"},
        {eWrongDevice, "detected device does not match the desired device"},
        {eWrongVersion, "detected bootloader version is not compatible"},
        {eChecksumMismatch, "input file checksum error"},
        {eInvalidArray, "array is not valid for programming"},
        {eInvalidRow, "array/row number is not valid for programming"},
        {11, "the bootloader experienced an error"},
        {eAborted, "the operation was aborted"},
    };
    const auto found = kTexts.find(code);
    return found == kTexts.end() ? "an unknown error occurred" : found->second;
}

bool switchToBootloader(CyBtldrDevice& bootloader, USBDevice& runtime)
{
    if (!runtime.isConnected())
        return false;
    const std::string serial = runtime.getUSBDeviceInfo().serialNumber;
    USBDeviceFilter filter = VQ::Kestrel2::USBDeviceDB::HIDDevices;
    filter.productId = static_cast<std::uint16_t>((runtime.getUSBDeviceInfo().productId & 0xFFF0) | 2);

    USBDevice::Request request{kSwitchRequestType, kSwitchRequest, kSwitchValue, kSwitchIndex, 0, nullptr, 0};
    runtime.controlTransfer(request, 0);  // the coprocessor restarts; its answer does not matter
    std::this_thread::sleep_for(kBootloaderStart);

    VQ::Kestrel2::USBDeviceFactory factory;
    factory.setCallbacks(
        [&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
            if (!serial.empty()) {
                USBDeviceInfo info;
                if (!USBDevice::getDeviceInfoForOSHandle(handle, info, true)) {
                    std::cout << " *** Error getting device info ***" << std::endl;
                    return;
                }
                if (info.serialNumber != serial) {
                    std::cout << " *** Serial number does not match ***" << std::endl;
                    return;
                }
            }
            bootloader.disconnect();
            bootloader.connect(handle);
        },
        nullptr);
    factory.initWithDeviceFilter(filter, false);
    if (!bootloader.isConnected())
        return false;
    runtime.disconnect();
    return true;
}

int flashDevice(CyBtldrDevice& bootloader, std::string const& path)
{
    const auto transport = bootloader.transport();
    std::ostringstream unused;  // the file was checked before any device was touched
    const std::uint64_t total = checkBootloadable(path, unused).value_or(0);
    std::uint64_t written = 0;
    toolcli::ProgressLine line;
    const int result = programFile(eProgram, path, transport, [&](std::uint8_t, std::uint16_t, std::size_t bytes) {
        written += bytes;
        line.update(written, total);
    });
    line.finish();
    // The protocol sends no exit when the file could not be opened.
    if (result == eFileError)
        exitBootloader(transport);
    return result;
}

void onDeviceFound(USBDeviceOSHandle const& handle, Options const& options, Outcome& outcome)
{
    if (!options.serial.empty()) {
        USBDeviceInfo info;
        if (!USBDevice::getDeviceInfoForOSHandle(handle, info, true) || info.serialNumber != options.serial)
            return;
    }
    USBDevice runtime;
    if (!runtime.connect(handle))
        return;
    outcome.found = true;
    if (options.action == Options::eList)
        listDevice(runtime.getUSBDeviceInfo());
    else if (options.action == Options::eWrite && !writeDevice(runtime, options))
        outcome.failed = true;
    runtime.disconnect();
}

int run(int argc, char** argv)
{
    if (toolcli::printVersionIfAsked(argc, argv, "BootFlashTool", std::cout))
        return eExitSuccess;
    const auto arguments = toolcli::withShortHelp(argc, argv);
    Options options;
    if (!parseCommandLine(options, argc, arguments.data()) || options.action == Options::eHelp) {
        toolcli::reportUsageError(std::cerr, options.problem);
        printUsage(std::cout, options.action == Options::eHelp);
        return eExitUsage;
    }
    if (options.action == Options::eWrite &&
        !(toolcli::checkInputFile(options.path, std::cerr) && checkBootloadable(options.path, std::cerr)))
        return eExitFlashingFailed;
    VQ::GP::unsetLocaleEnvironment();
    VQ::GP::init("vqcb", "bootflashtool");
    std::cout << std::endl;

    // One enumeration pass; the devices are handled after it, since the
    // bootloader a device switches to must be able to arrive meanwhile.
    std::vector<USBDeviceOSHandle> handles;
    {
        VQ::Kestrel2::USBDeviceFactory factory;
        factory.setCallbacks([&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) { handles.push_back(handle); },
                             nullptr);
        factory.initWithDeviceFilter(options.deviceFilter.value_or(defaultFilter()), false);
    }
    Outcome outcome;
    for (auto const& handle : handles)
        onDeviceFound(handle, options, outcome);
    // Only a listing of every device there is is complete without one.
    const bool nothingNeeded = options.action == Options::eList && !options.deviceFilter;
    if (!outcome.found)
        (nothingNeeded ? std::cout : std::cerr) << "No supported devices found." << std::endl;

    std::cout << std::endl;
    VQ::GP::deInit();
    const bool done = nothingNeeded || outcome.found;
    return outcome.failed || !done ? eExitFlashingFailed : eExitSuccess;
}

}  // namespace bootflash
