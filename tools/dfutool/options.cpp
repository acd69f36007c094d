#include "dfutool/options.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/parse_number.hpp"
#include "toolcli/usage_error.hpp"

#include <map>
#include <string_view>

namespace dfutool {

namespace {

using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;

constexpr std::uint32_t kMaxSleepMs = 10000;

std::optional<std::uint32_t> formatCode(std::string_view word)
{
    static const std::map<std::string_view, std::uint32_t> kFormats = {
        {"dfu", FirmwareImage::eFormatDFU},   {"DFU", FirmwareImage::eFormatDFU},
        {"fpga", FirmwareImage::eFormatFPGA}, {"FPGA", FirmwareImage::eFormatFPGA},
        {"pic", FirmwareImage::eFormatPIC},   {"PIC", FirmwareImage::eFormatPIC},
        {"sf2r", FirmwareImage::eFormatSF2R}, {"SF2R", FirmwareImage::eFormatSF2R},
        {"img", FirmwareImage::eFormatIMG},   {"IMG", FirmwareImage::eFormatIMG},
    };
    const auto found = kFormats.find(word);
    return found == kFormats.end() ? std::nullopt : std::optional(found->second);
}

std::optional<VQ::Kestrel2::Logging::Level> traceLevel(std::string_view word)
{
    using namespace VQ::Kestrel2::Logging;
    static const std::map<std::string_view, Level> kLevels = {
        {"debug", debug}, {"info", info}, {"error", error}, {"fault", fault}, {"silent", silent},
    };
    const auto found = kLevels.find(word);
    return found == kLevels.end() ? std::nullopt : std::optional(found->second);
}

class Parser {
public:
    Parser(Options& options, int argc, char const* const* argv, bool batchLine)
        : options_(options), argc_(argc), argv_(argv), batchLine_(batchLine)
    {
    }

    bool parse()
    {
        while (next_ < argc_) {
            const std::string_view option = argv_[next_++];
            if (option.size() < 2 || option[0] != '-')
                return fail(option.empty() || option[0] != '-' ? toolcli::strayArgument(option)
                                                               : toolcli::unknownOption(option));
            option_ = option;
            if (option[1] == 'h') {
                // Help ends the parse.
                return (!batchLine_ || fail(toolcli::unknownOption(option))) && setAction(eActionHelp);
            }
            if (!parseOption(option))
                return fail(toolcli::unknownOption(option));
        }
        return options_.action != eActionNone || fail(toolcli::kNoAction);
    }

private:
    // Keeps the first problem found.
    bool fail(std::string const& problem) { return toolcli::keepFirstProblem(options_.problem, problem); }

    bool number(std::string const& text, std::uint32_t& out, std::uint32_t min, std::uint32_t max)
    {
        return VQ::Kestrel2::parseNumber(text.c_str(), out, min, max) || fail(toolcli::invalidValue(option_, text));
    }

    bool parseOption(std::string_view option)
    {
        switch (option[1]) {
        case 'l': return !batchLine_ && setAction(eActionList);
        case 'd': return !batchLine_ && parseDevice();
        case 'v': return parseVendor();
        case 's': return batchLine_ ? parseSleep(option) : parseSerial(option);
        case 'w': return setAction(eActionWrite) && parseFile();
        case 'r': return setAction(eActionRead) && parseFile();
        case 'i': return !batchLine_ && setAction(eActionInfo) && parseFile();
        case 'u': return !batchLine_ && setAction(eActionUSBDescriptors);
        case 'f': options_.force = true; return true;
        case 'c': return setAction(eActionCommand) && parseCommand();
        case 'b': return !batchLine_ && setAction(eActionBatch) && value(options_.path);
        case 't': return parseTrace();
        default: return false;
        }
    }

    bool setAction(Action action)
    {
        if (options_.action != eActionNone)
            return fail(toolcli::secondAction(option_));
        options_.action = action;
        return true;
    }

    // The next argument, which must exist and must not begin with '-'.
    bool value(std::string& text)
    {
        if (next_ >= argc_ || argv_[next_][0] == '-')
            return fail(toolcli::missingValue(option_));
        text = argv_[next_++];
        return true;
    }

    bool parseDevice()
    {
        std::string text;
        if (!value(text))
            return false;
        std::uint32_t productId = 0;
        if (VQ::Kestrel2::parseNumber(text.c_str(), productId, 1, 0xFFFF)) {
            options_.ownFilter.productId = static_cast<std::uint16_t>(productId);
            options_.deviceFilter = options_.ownFilter;
            return true;
        }
        USBDeviceFilter const* filter =
            USBDeviceDB::getDeviceFilterByName(text.c_str(), VQ::Kestrel2::eUSBDeviceTypeVendor);
        if (!filter)
            return fail(toolcli::unknownDevice(text));
        options_.deviceFilter = *filter;
        return true;
    }

    bool parseVendor()
    {
        std::string text;
        if (!value(text))
            return false;
        std::uint32_t vendorId = 0;
        if (VQ::Kestrel2::parseNumber(text.c_str(), vendorId, 0, 0xFFFF) && vendorId != USBDeviceDB::vendorId) {
            options_.ownFilter.vendorId = static_cast<std::uint16_t>(vendorId);
            options_.deviceFilter = options_.ownFilter;
        }
        return true;
    }

    // Outside batch files only "-s" and "-se..." (the serial number).
    bool parseSerial(std::string_view option)
    {
        if (option.size() > 2 && option[2] != 'e')
            return false;
        return value(options_.serial);
    }

    // In batch files "-s" and "-sl..." sleep.
    bool parseSleep(std::string_view option)
    {
        std::string text;
        if ((option.size() > 2 && option[2] != 'l') || !setAction(eActionSleep) || !value(text))
            return false;
        return number(text, options_.sleepMs, 1, kMaxSleepMs);
    }

    // [format [index]] file
    bool parseFile()
    {
        while (next_ < argc_) {
            const std::string_view argument = argv_[next_];
            if (argument.empty() || argument[0] == '-')
                return fail(toolcli::missingValue(option_));
            ++next_;
            if (const auto format = formatCode(argument)) {
                options_.format = *format;
                continue;
            }
            std::uint32_t index = 0;
            const bool indexed = options_.format != FirmwareImage::eFormatDFU &&
                                 options_.format != FirmwareImage::eFormatSF2R;
            if (indexed && VQ::Kestrel2::parseNumber(std::string(argument).c_str(), index, 0, 7)) {
                options_.imageIndex = static_cast<std::uint8_t>(index);
                continue;
            }
            options_.path = argument;
            return true;
        }
        return fail(toolcli::missingValue(option_));
    }

    bool parseCommand()
    {
        std::string word;
        if (!value(word))
            return false;
        const auto code = commandCode(word);
        options_.command = code.value_or(0);
        return code.has_value() || fail(toolcli::invalidValue(option_, word));
    }

    bool parseTrace()
    {
        std::string word;
        if (!value(word))
            return false;
        const auto level = traceLevel(word);
        if (!level)
            return fail(toolcli::invalidValue(option_, word));
        VQ::Kestrel2::Logging::setReportLevel(*level);
        return true;
    }

    Options& options_;
    const int argc_;
    char const* const* argv_;
    const bool batchLine_;
    int next_ = 1;
    std::string option_;
};

}  // namespace

Options::Options()
    : ownFilter(VQ::Kestrel2::eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", USBDeviceDB::vendorId, 0)
{
}

std::optional<std::uint8_t> commandCode(std::string const& word)
{
    static const std::map<std::string, std::uint8_t, std::less<>> kCommands = {
        {"detach", 0},         {"getstatus", 3},     {"clrstatus", 4},     {"getstate", 5},    {"abort", 6},
        {"resetdevice", 0xF0}, {"revertfactory", 0xF1}, {"resetintodfu", 0xF2}, {"resetfromdfu", 0xF3},
    };
    const auto found = kCommands.find(word);
    return found == kCommands.end() ? std::nullopt : std::optional(found->second);
}

bool parseCommandLine(Options& options, int argc, char const* const* argv, bool batchLine)
{
    return Parser(options, argc, argv, batchLine).parse();
}

}  // namespace dfutool
