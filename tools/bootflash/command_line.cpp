#include "bootflash/command_line.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/parse_number.hpp"
#include "toolcli/usage_error.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/usage_text.hpp"

#include <string_view>

#ifndef VQ_BOOTFLASH_PRODUCT_ID
#error "VQ_BOOTFLASH_PRODUCT_ID (the product BootFlashTool looks for by default) must be set by the build"
#endif

namespace bootflash {

namespace {

using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;

constexpr std::uint16_t kDefaultProductId = VQ_BOOTFLASH_PRODUCT_ID;
constexpr std::size_t kSerialLength = 16;
constexpr auto kDFU = VQ::Kestrel2::eUSBDeviceTypeVendor;

// Keeps the first problem found.
bool fail(Options& options, std::string const& problem)
{
    return toolcli::keepFirstProblem(options.problem, problem);
}

bool value(int& next, int argc, char const* const* argv, std::string& text, Options& options)
{
    if (next >= argc || argv[next][0] == '-')
        return fail(options, toolcli::missingValue(argv[next - 1]));
    text = argv[next++];
    return true;
}

bool parseDevice(std::string const& text, Options& options)
{
    std::uint32_t productId = 0;
    if (VQ::Kestrel2::parseNumber(text.c_str(), productId, 1, 0xFFFF)) {
        USBDeviceFilter const* filter = USBDeviceDB::getDeviceFilter(static_cast<std::uint16_t>(productId), kDFU);
        options.deviceFilter = filter ? *filter : defaultFilter();
        options.deviceFilter->productId = static_cast<std::uint16_t>(productId);
        return true;
    }
    USBDeviceFilter const* filter = USBDeviceDB::getDeviceFilterByName(text.c_str(), kDFU);
    if (!filter)
        return fail(options, toolcli::unknownDevice(text));
    options.deviceFilter = *filter;
    return true;
}

// An action option, which must be the only one.
bool setAction(Options& options, Options::Action action, std::string_view option)
{
    if (options.action != Options::eNone)
        return fail(options, toolcli::secondAction(option));
    options.action = action;
    return true;
}

}  // namespace

USBDeviceFilter defaultFilter()
{
    USBDeviceFilter const* filter = USBDeviceDB::getDeviceFilter(kDefaultProductId, kDFU);
    return filter ? *filter
                  : USBDeviceFilter(kDFU, USBDeviceDB::VQDFUGUID, "IOUSBDevice", USBDeviceDB::vendorId, kDefaultProductId);
}

bool parseCommandLine(Options& options, int argc, char const* const* argv)
{
    for (int next = 1; next < argc;) {
        const std::string_view option = argv[next++];
        if (option.size() < 2 || option[0] != '-')
            return fail(options, option.empty() || option[0] != '-' ? toolcli::strayArgument(option)
                                                                    : toolcli::unknownOption(option));
        std::string text;
        switch (option[1]) {
        case 'h': return setAction(options, Options::eHelp, option);
        case 'l':
            if (!setAction(options, Options::eList, option))
                return false;
            break;
        case 'd':
            if (!value(next, argc, argv, text, options) || !parseDevice(text, options))
                return false;
            break;
        case 's':
            if (!value(next, argc, argv, options.serial, options))
                return false;
            if (options.serial.size() < kSerialLength)
                options.serial.resize(kSerialLength, ' ');
            break;
        case 'w':
            if (!setAction(options, Options::eWrite, option) || !value(next, argc, argv, options.path, options))
                return false;
            break;
        default: return fail(options, toolcli::unknownOption(option));
        }
    }
    return options.action != Options::eNone || fail(options, toolcli::kNoAction);
}

void printUsage(std::ostream& out, bool help)
{
    VQ::Kestrel2::USBDeviceDB::Entry const* entry = USBDeviceDB::getEntry(kDefaultProductId);
    const std::string name = entry && entry->names.size() > 1 ? entry->names[1] : "";
    toolcli::UsageText text;
    text.title = "VQ Cypress Bootloader Flasher";
    text.version = toolcli::projectVersion();
    text.notice = "Copyright (c) Varquist. All rights reserved.";
    text.usage = {
        "    Usage: BootFlashTool [options]",
        "",
        "      options:  -h[elp]",
        "                -l[ist]",
        "                -d[evice] Name | USBID",
        "                -s[erial] Serial",
        "                -w[rite] <firmware file>",
        "",
    };
    // One device: the tool's default product, by its short name.
    text.helpBeforeDevices = {
        "     -list:   list all connected devices",
        "     -device: select the device, Name can be",
        "                '" + name + "'",
        "              alternatively you can specify the device USB ID",
        "     -serial: provide serial number (in case of multiple devices)",
        "     -write:  write <firmware file> to device",
        "",
    };
    toolcli::printUsage(out, text, help);
}

}  // namespace bootflash
