#include "displaytool/command_line.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/parse_number.hpp"
#include "toolcli/usage_error.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/usage_text.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <ostream>
#include <string>

namespace displaytool {

namespace {

using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDeviceFilter;

constexpr std::uint32_t kMaxLevel = 100;
constexpr std::uint32_t kMaxDisplayIndex = 15;
constexpr std::uint32_t kMaxProductId = 0xFFFF;
constexpr std::uint32_t kMaxCount = std::numeric_limits<std::uint32_t>::max();

// The names -f takes, and the data format code of each.
std::map<std::string, std::uint8_t> const& formatNames()
{
    static const std::map<std::string, std::uint8_t> names{
        {"RGB-8", 16},   {"ARGB-8", 18},  {"RGBA-8", 19},  {"BGR-8", 20},       {"ABGR-8", 22},
        {"BGRA-8", 23},  {"RGB-5R", 24},  {"RGB-5L", 25},  {"ARGB-5", 26},      {"RGBA-5", 27},
        {"BGR-5R", 28},  {"BGR-5L", 29},  {"ABGR-5", 30},  {"BGRA-5", 31},      {"RGB-565", 32},
        {"BGR-565", 33}, {"RGB-8-RLE", 0x50}, {"RGB-565-RLE", 0x60}, {"BGR-565-RLE", 0x61}};
    return names;
}

// A -d number that is no product id of the device table: HID devices of any
// vendor with that product id.
USBDeviceFilter const* anyVendorFilter(std::uint16_t productId)
{
    static USBDeviceFilter filter = USBDeviceDB::HIDDevices;
    filter.productId = productId;
    return &filter;
}

USBDeviceFilter const* deviceFilterFor(char const* word)
{
    std::uint32_t productId = 0;
    if (VQ::Kestrel2::parseNumber(word, productId, 1, kMaxProductId)) {
        if (USBDeviceFilter const* known = USBDeviceDB::getDeviceFilter(std::uint16_t(productId),
                                                                          VQ::Kestrel2::eUSBDeviceTypeHID))
            return known;
        return anyVendorFilter(std::uint16_t(productId));
    }
    return USBDeviceDB::getDeviceFilterByName(word, VQ::Kestrel2::eUSBDeviceTypeHID);
}

class Parser {
public:
    Parser(Options& options, int argc, char** argv) : options_(options), argc_(argc), argv_(argv) {}

    bool parse()
    {
        if (argc_ < 2)
            return fail(toolcli::kNoAction);
        while (next_ < argc_) {
            char const* word = argv_[next_++];
            if (word[0] != '-')
                return fail(toolcli::strayArgument(word));
            option_ = word;
            if (word[1] == 'h') {
                if (options_.command != None)
                    return fail(toolcli::secondAction(word));
                options_.command = Help;
                return true;
            }
            if (!parseOption(word[1]))
                return fail(toolcli::unknownOption(word));
        }
        return options_.command != None || fail(toolcli::kNoAction);
    }

private:
    // Keeps the first problem found.
    bool fail(std::string const& problem) { return toolcli::keepFirstProblem(options_.problem, problem); }

    // The next argument when it is a value (does not begin with "-").
    char const* value()
    {
        if (next_ >= argc_ || argv_[next_][0] == '-') {
            fail(toolcli::missingValue(option_));
            return nullptr;
        }
        return argv_[next_++];
    }

    bool number(std::uint32_t& out, std::uint32_t min, std::uint32_t max)
    {
        char const* text = value();
        return text && (VQ::Kestrel2::parseNumber(text, out, min, max) || fail(toolcli::invalidValue(option_, text)));
    }

    bool setCommand(Command command, bool afterFormat)
    {
        if (options_.command != None && !(afterFormat && options_.command == SetFormat))
            return fail(toolcli::secondAction(option_));
        options_.command = command;
        return true;
    }

    bool parseOption(char letter)
    {
        switch (letter) {
        case 'a': return parseAnimation();
        case 'b': return parseLevel(SetBacklight);
        case 'c': return parseLevel(SetContrast);
        case 'd': {
            char const* word = value();
            options_.deviceFilter = word ? deviceFilterFor(word) : nullptr;
            return options_.deviceFilter != nullptr || (word && fail(toolcli::unknownDevice(word)));
        }
        case 'f': return parseFormat();
        case 'i': return setCommand(Info, false);
        case 'l':
        case 'w': {
            if (!setCommand(letter == 'l' ? RunLua : Write, true))
                return false;
            char const* file = value();
            if (!file)
                return false;
            options_.fileName = file;
            return true;
        }
        case 'n': return number(options_.displayIndex, 0, kMaxDisplayIndex);
        case 'r': return true;
        case 's': {
            char const* serial = value();
            if (!serial)
                return false;
            options_.serial = serial;
            return true;
        }
        default: return false;
        }
    }

    bool parseAnimation()
    {
        char const* direction = value();
        if (!direction)
            return false;
        if (direction[0] == '\0' || std::strchr("lrud", direction[0]) == nullptr)
            return fail(toolcli::invalidValue(option_, direction));
        std::uint32_t steps = 0;
        if (!number(steps, 1, kMaxCount))
            return false;
        options_.direction = direction[0];
        options_.value = steps;
        animationSeen_ = true;
        return true;
    }

    // After -a the level shares the field with the step count and takes its range.
    bool parseLevel(Command command)
    {
        if (!setCommand(command, false))
            return false;
        return animationSeen_ ? number(options_.value, 1, kMaxCount) : number(options_.value, 0, kMaxLevel);
    }

    bool parseFormat()
    {
        if (!setCommand(SetFormat, false))
            return false;
        char const* first = nullptr;
        while (char const* name = value()) {
            first = first ? first : name;
            const auto found = formatNames().find(name);
            if (found != formatNames().end()) {
                options_.dataFormat = found->second;
                return true;
            }
        }
        options_.problem.clear();  // not a missing value but an unknown name
        return fail(first ? toolcli::invalidValue(option_, first) : toolcli::missingValue(option_));
    }

    Options& options_;
    int argc_;
    char** argv_;
    int next_ = 1;
    char const* option_ = "";
    bool animationSeen_ = false;
};

// The rows listed in the help: a display to show there and a HID filter.
bool hasListedHIDDisplay(USBDeviceDB::Entry const& entry)
{
    return entry.hasDisplay() && toolcli::hasFilter(entry, VQ::Kestrel2::eUSBDeviceTypeHID);
}

}  // namespace

bool parseCommandLine(Options& options, int argc, char** argv)
{
    return Parser(options, argc, argv).parse();
}

void printUsage(std::ostream& out, bool withHelp)
{
    toolcli::UsageText text;
    text.title = "VQ Display Implementation Test Tool";
    text.version = toolcli::projectVersion();
    text.usage = {
        "    Usage: VQDisplayTool -d[evice] <Name | USBID> [options]",
        "",
        "      options:  -h[elp]",
        "                -s[erial] Serial",
        "                -i[nfo]",
        "                -w[rite] <filename>",
        "                -n[th display] <0..15>",
        "                -f[ormat] <format>",
        "                -b[acklight] <0..100>",
        "                -c[ontrast]  <0..100>",
        "                -a[nimate]  <left|right|up|down> <times>",
        "                -l[ua] <scriptfilename>",
        "",
    };
    text.helpBeforeDevices = {"     -device:    select the device, Name can be"};
    text.deviceRows = hasListedHIDDisplay;
    text.helpAfterDevices = {
        "                 alternatively you can specify the device USB ID",
        "     -serial:    provide serial number (in case of multiple devices)",
        "     -info:      get device and display info",
        "     -write:     write a picture to the device display",
        "     -format:    set the display data format to one of",
        "                   RGB-8, ARGB-8, RGBA-8, RGB-8-RLE",
        "                   BGR-8, ABGR-8, BGRA-8,",
        "                   RGB-5R, RGB-5L, ARGB-5, RGBA-5,",
        "                   BGR-5R, BGR-5L, ABGR-5, BGRA-5,",
        "                   RGB-565, BGR-565, RGB-565-RLE",
        "     -nth:       specify the display to use",
        "     -backlight: set the display backlight level",
        "     -contrast:  set the display contrast",
        "     -animate:   animate display by moving content <times> times to given",
        "                 direction",
        "     -lua:       execute a LUA script",
        "",
    };
    toolcli::printUsage(out, text, withHelp);
}

}  // namespace displaytool
