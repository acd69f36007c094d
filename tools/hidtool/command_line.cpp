#include "hidtool/options.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/parse_number.hpp"
#include "toolcli/input_file.hpp"
#include "toolcli/usage_error.hpp"
#include "usbtool/data_file.hpp"

#include <fstream>
#include <ostream>

namespace hidtool {

namespace {

using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::parseNumber;

constexpr std::uint32_t kMaxId = 0xFFFF;
constexpr std::uint32_t kMaxByte = 0xFF;

bool isOption(char const* word)
{
    return word[0] == '-';
}

class Parser {
public:
    Parser(Options& options, int argc, char const* const* argv, std::ostream& messages)
        : options_(options), argc_(argc), argv_(argv), messages_(messages)
    {
    }

    ParseResult parse()
    {
        if (argc_ < 2)
            return failWith(toolcli::kNoAction);
        while (next_ < argc_) {
            char const* word = argv_[next_++];
            if (!isOption(word))
                return failWith(toolcli::strayArgument(word));
            option_ = word;
            if (word[1] == 'h') {
                if (options_.mode != eModeNone)
                    return failWith(toolcli::secondAction(word));
                options_.mode = eModeHelp;
                return ParseResult::eHelp;
            }
            const ParseResult result = parseOption(word[1]);
            if (result == kError)
                return failWith(toolcli::unknownOption(word));
            if (result != kOk)
                return result;
        }
        return options_.mode != eModeNone ? kOk : failWith(toolcli::kNoAction);
    }

private:
    static constexpr ParseResult kOk = ParseResult::eOk;
    static constexpr ParseResult kError = ParseResult::eUsageError;

    static ParseResult okIf(bool ok) { return ok ? kOk : kError; }

    // Keeps the first problem found.
    bool fail(std::string const& problem) { return toolcli::keepFirstProblem(options_.problem, problem); }

    ParseResult failWith(std::string const& problem)
    {
        fail(problem);
        return kError;
    }

    // A number of the option's range, or the problem.
    bool number(char const* word, std::uint32_t& out, std::uint32_t max)
    {
        return parseNumber(word, out, 0, max) || fail(toolcli::invalidValue(option_, word));
    }

    // The next word when it is no option, for a list that may end here.
    char const* optionalValue()
    {
        return next_ < argc_ && !isOption(argv_[next_]) ? argv_[next_++] : nullptr;
    }

    // The next word when it is no option.
    char const* value()
    {
        if (next_ >= argc_ || isOption(argv_[next_])) {
            fail(toolcli::missingValue(option_));
            return nullptr;
        }
        return argv_[next_++];
    }

    bool text(std::string& out)
    {
        char const* word = value();
        if (word)
            out = word;
        return word != nullptr;
    }

    bool setMode(Mode mode)
    {
        if (options_.mode != eModeNone)
            return fail(toolcli::secondAction(option_));
        options_.mode = mode;
        return true;
    }

    ParseResult parseOption(char letter)
    {
        switch (letter) {
        case 'd': return okIf(parseDevice());
        case 'i': return okIf(setMode(eModeInfo));
        case 'l': return okIf(setMode(eModeLua) && text(options_.scriptName));
        case 'm': return okIf(setMode(eModeMonitor) && parseMonitorWords());
        case 'o': return okIf(text(options_.outputName));
        case 'p': options_.plain = true; return kOk;
        case 'r': return okIf(setMode(eModeRead) && parseReportId());
        case 's': return okIf(text(options_.serial));
        case 't': return okIf(setMode(eModeTest) && parseTestWords());
        case 'v': return okIf(parseVendor());
        case 'w': return setMode(eModeWrite) && parseReportId() ? parseData() : kError;
        default: return kError;
        }
    }

    bool parseDevice()
    {
        char const* word = value();
        if (!word)
            return false;
        std::uint32_t productId = 0;
        if (parseNumber(word, productId, 1, kMaxId)) {
            options_.filter = USBDeviceDB::getDeviceFilter(std::uint16_t(productId), VQ::Kestrel2::eUSBDeviceTypeHID);
            if (!options_.filter) {
                options_.ownFilter.productId = std::uint16_t(productId);
                options_.filter = &options_.ownFilter;
            }
            return true;
        }
        options_.filter = USBDeviceDB::getDeviceFilterByName(word, VQ::Kestrel2::eUSBDeviceTypeHID);
        return options_.filter != nullptr || fail(toolcli::unknownDevice(word));
    }

    bool parseVendor()
    {
        char const* word = value();
        std::uint32_t vendorId = 0;
        if (!word || !number(word, vendorId, kMaxId))
            return false;
        if (vendorId == USBDeviceDB::vendorId)
            return fail(toolcli::invalidValue(option_, word));
        options_.ownFilter.vendorId = std::uint16_t(vendorId);
        options_.filter = &options_.ownFilter;
        return true;
    }

    bool parseMonitorWords()
    {
        while (char const* word = optionalValue()) {
            switch (word[0] | 0x20) {  // either case
            case 'c': options_.monitorFlags |= eMonitorControl; break;
            case 'j': options_.monitorFlags |= eMonitorJogwheel; break;
            case 't': options_.monitorFlags |= eMonitorTouch; break;
            case 'p': options_.monitorFlags |= eMonitorPad; break;
            case 'a': options_.monitorFlags |= eMonitorAll; break;
            case 's': options_.monitorFlags |= eMonitorSilent; break;
            default: return fail(toolcli::invalidValue(option_, word));
            }
        }
        return true;
    }

    bool parseTestWords()
    {
        bool any = false;
        while (char const* word = optionalValue()) {
            switch (word[0]) {
            case 'b': options_.testFlags |= eTestBasic; break;
            case 'd': options_.testFlags |= eTestDisplay; break;
            case 'u': options_.testFlags |= eTestUser; break;
            default: return fail(toolcli::invalidValue(option_, word));
            }
            any = true;
        }
        return any || fail(toolcli::missingValue(option_));
    }

    // Any words beginning with "f" (feature), then the report id.
    bool parseReportId()
    {
        while (next_ < argc_ && argv_[next_][0] == 'f') {
            options_.feature = true;
            ++next_;
        }
        char const* word = value();
        return word && number(word, options_.reportId, kMaxByte);
    }

    // Bytes; only the first word may instead name a data file.
    ParseResult parseData()
    {
        char const* word = value();
        if (!word)
            return kError;
        std::uint32_t byte = 0;
        if (parseNumber(word, byte, 0, kMaxByte)) {
            options_.data.push_back(std::uint8_t(byte));
        } else {
            if (const auto unreadable = toolcli::whyUnreadable(word))
                return failWith(toolcli::cannotRead(word, unreadable->reason));
            std::ifstream file(word);
            if (!usbtool::readDataFile(file, options_.data)) {
                messages_ << "***Error reading data from file '" << word << "'***" << std::endl;
                return ParseResult::eDataFileError;
            }
        }
        while ((word = optionalValue())) {
            if (!number(word, byte, kMaxByte))
                return kError;
            options_.data.push_back(std::uint8_t(byte));
        }
        return kOk;
    }

    Options& options_;
    int argc_;
    char const* const* argv_;
    std::ostream& messages_;
    int next_ = 1;
    char const* option_ = "";
};

}  // namespace

Options::Options() : ownFilter(USBDeviceDB::HIDDevices) {}

Options::Options(Options const& other)
    : mode(other.mode),
      filter(other.filter == &other.ownFilter ? &ownFilter : other.filter),
      ownFilter(other.ownFilter),
      serial(other.serial),
      scriptName(other.scriptName),
      outputName(other.outputName),
      monitorFlags(other.monitorFlags),
      testFlags(other.testFlags),
      reportId(other.reportId),
      feature(other.feature),
      plain(other.plain),
      data(other.data)
{
}

ParseResult parseCommandLine(Options& options, int argc, char const* const* argv, std::ostream& messages)
{
    return Parser(options, argc, argv, messages).parse();
}

}  // namespace hidtool
