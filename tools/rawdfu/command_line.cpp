#include "rawdfu/command_line.hpp"

#include "dfutool/image/firmware_image.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/parse_number.hpp"
#include "toolcli/usage_error.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/usage_text.hpp"

#include <fmt/format.h>

#include <cctype>
#include <ostream>

namespace rawdfu {
namespace {

using dfutool::FirmwareImage;
using VQ::Kestrel2::parseNumber;
using VQ::Kestrel2::USBDeviceDB;

enum class Parsed { eOk, eHelp, eError };

template <class T>
Parsed parseNumberOption(const char* text, std::uint32_t min, std::uint32_t max, T& field)
{
    std::uint32_t value = 0;
    if (!parseNumber(text, value, min, max))
        return Parsed::eError;
    field = static_cast<T>(value);
    return Parsed::eOk;
}

// A product id, or the ids of a device-table entry named by one of its names.
Parsed parseDevice(const char* text, Options& options)
{
    if (parseNumberOption(text, 1, 0xFFFF, options.productId) == Parsed::eOk)
        return Parsed::eOk;
    const auto* filter = USBDeviceDB::getDeviceFilterByName(text, VQ::Kestrel2::eUSBDeviceTypeUSB);
    if (!filter)
        return Parsed::eError;
    options.vendorId = filter->vendorId;
    options.productId = static_cast<std::uint16_t>(filter->productId & 0xFFF0);
    return Parsed::eOk;
}

Parsed parseFormat(const char* text, Options& options)
{
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'D':
        options.format = FirmwareImage::eFormatDFU;
        return Parsed::eOk;
    case 'F':
        options.format = FirmwareImage::eFormatFPGA;
        return Parsed::eOk;
    case 'I':
        options.format = FirmwareImage::eFormatIMG;
        return Parsed::eOk;
    case 'P':
        options.format = FirmwareImage::eFormatPIC;
        return Parsed::eOk;
    case 'S':
        options.format = FirmwareImage::eFormatSF2R;
        return Parsed::eOk;
    default:
        return Parsed::eError;
    }
}

Parsed parseValueOption(char letter, const char* value, Options& options)
{
    switch (letter) {
    case 'u':
        return parseNumberOption(value, 1, 0xFFFF, options.vendorId);
    case 'd':
        return parseDevice(value, options);
    case 'v':
        return parseNumberOption(value, 1, 0xFFFF, options.version);
    case 'f':
        return parseFormat(value, options);
    case 'p':
        return parseNumberOption(value, 255, 0xFFFFFF, options.padSize);
    case 'o':
        options.output = value;
        return Parsed::eOk;
    default:  // 'i'
        options.identifier = value;
        return Parsed::eOk;
    }
}

Parsed failWith(Options& options, std::string const& problem)
{
    options.problem = problem;
    return Parsed::eError;
}

Parsed parseOptions(Options& options, int argc, char** argv)
{
    if (argc < 2)
        return failWith(options, "no input file given");
    if (argv[1][0] == '-')
        return argv[1][1] == 'h' ? Parsed::eHelp : failWith(options, toolcli::unknownOption(argv[1]));
    options.input = argv[1];
    for (int index = 2; index < argc; ++index) {
        const char* argument = argv[index];
        if (argument[0] != '-')
            return failWith(options, toolcli::strayArgument(argument));
        const char letter = argument[1];
        switch (letter) {
        case 'h':
            return Parsed::eHelp;
        case 's':
            options.mode = Options::eModeSource;
            continue;
        case 'u':
        case 'd':
        case 'v':
        case 'f':
        case 'p':
        case 'o':
        case 'i': {
            if (++index == argc)
                return failWith(options, toolcli::missingValue(argument));
            const char* value = argv[index];
            if (value[0] == '-')
                return value[1] == 'h' ? Parsed::eHelp : failWith(options, toolcli::missingValue(argument));
            if (const Parsed parsed = parseValueOption(letter, value, options); parsed != Parsed::eOk)
                return failWith(options, letter == 'd' && !std::isdigit(static_cast<unsigned char>(value[0]))
                                             ? toolcli::unknownDevice(value)
                                             : toolcli::invalidValue(argument, value));
            continue;
        }
        default:
            return failWith(options, toolcli::unknownOption(argument));
        }
    }
    return Parsed::eOk;
}

}  // namespace

Options::Options() : vendorId(FirmwareImage::kMakerVendorId), format(FirmwareImage::eFormatDFU) {}

bool parseCommandLine(Options& options, int argc, char** argv)
{
    switch (parseOptions(options, argc, argv)) {
    case Parsed::eOk:
        return true;
    case Parsed::eHelp:
        options.mode = Options::eModeHelp;
        return true;
    default:
        return false;
    }
}

void printUsage(std::ostream& out, bool help)
{
    toolcli::UsageText text;
    text.title = "VQ bin file tool";
    text.version = toolcli::projectVersion();
    text.usage = {
        "    Usage: rawdfu <inFileName> [options]",
        "",
        "      options:  -h[elp]",
        "                -u[sbvendor]  <ID>",
        "                -d[evice]     <ID> or <ShortName>",
        "                -v[ersion]    <vers>",
        "                -f[ormat]     <DFU | SF2R | FPGA | PIC | IMG>",
        "                -p[ad2size]   <size>",
        "                -o[ut]        <outFileName>",
        "                -s[rc]",
        "                -i[dentifier] <ident>",
        "",
    };
    text.helpBeforeDevices = {
        fmt::format("     -usbvendor: USB vendor ID to use (default is 0x{:04X})", FirmwareImage::kMakerVendorId),
        "     -device:    USB product ID to use or product (short) name:",
    };
    text.deviceRows = toolcli::hasDFUFilter;
    text.helpAfterDevices = {
        "     -version:    firmware version",
        "     -format:     image format: DFU (default), SF2R, FPGA, PIC or IMG",
        "     -pad2size:   pad result file to <size> bytes",
        "     -out:        write to file <outFileName>",
        "     -src:        create source file (instead of dfu file)",
        "     -identifier: identifier for image source generation",
        "",
    };
    toolcli::printUsage(out, text, help);
}

}  // namespace rawdfu
