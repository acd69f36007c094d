#include "usbtool/options.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/parse_number.hpp"
#include "toolcli/input_file.hpp"
#include "toolcli/usage_error.hpp"
#include "usbtool/control_request.hpp"
#include "usbtool/data_file.hpp"

#include <fstream>
#include <limits>
#include <ostream>

namespace usbtool {

namespace {

using VQ::Kestrel2::USBDeviceDB;
using VQ::Kestrel2::USBDevice;

constexpr std::uint8_t kTypeMask = 0x60;  // class and vendor together: the reserved type

// The bits of a Type or Recipient argument, by its first character.
std::optional<std::uint8_t> requestTypeBits(char first)
{
    switch (first) {
    case 'S': case 's':  // standard
    case 'D': case 'd':  // device
        return 0x00;
    case 'C': case 'c': return 0x20;
    case 'V': case 'v': return 0x40;
    case 'I': case 'i': return 0x01;
    case 'E': case 'e': return 0x02;
    default: return std::nullopt;
    }
}

class Parser {
public:
    Parser(Options& options, int argc, char const* const* argv, std::ostream& messages)
        : options_(options), argc_(argc), argv_(argv), messages_(messages)
    {
    }

    ParseResult parse()
    {
        while (next_ < argc_) {
            const std::string option = argv_[next_++];
            if (option.size() < 2 || option[0] != '-')
                return failWith(option[0] == '-' ? toolcli::unknownOption(option) : toolcli::strayArgument(option));
            option_ = option;
            if (option[1] == 'h') {
                options_.help = true;
                return ParseResult::eHelp;
            }
            const ParseResult result = parseOption(option[1]);
            if (result == ParseResult::eUsageError)
                return failWith(toolcli::unknownOption(option));
            if (result != ParseResult::eOk)
                return result;
        }
        return ParseResult::eOk;
    }

private:
    ParseResult parseOption(char letter)
    {
        switch (letter) {
        case 'd': return check(parseDevice());
        case 's': return check(value(options_.serial));
        case 'o': return check(value(options_.outputFile));
        case 'i': return ParseResult::eOk;  // the device info is always printed
        case 'u': options_.dumpDescriptors = true; return ParseResult::eOk;
        case 't': options_.test = true; return ParseResult::eOk;
        case 'r': return parseRequest(true);
        case 'w': return parseRequest(false);
        default: return ParseResult::eUsageError;
        }
    }

    static ParseResult check(bool valid) { return valid ? ParseResult::eOk : ParseResult::eUsageError; }

    // Keeps the first problem found.
    bool fail(std::string const& problem) { return toolcli::keepFirstProblem(options_.problem, problem); }

    ParseResult failWith(std::string const& problem)
    {
        fail(problem);
        return ParseResult::eUsageError;
    }

    // The next argument, which must exist and must not be an option.
    bool value(std::string& text)
    {
        if (next_ >= argc_ || argv_[next_][0] == '-')
            return fail(toolcli::missingValue(option_));
        text = argv_[next_++];
        return true;
    }

    // The next argument as a number from 0 to `max`.
    bool numberArgument(std::uint32_t& number, std::uint32_t max)
    {
        std::string text;
        return value(text) &&
               (VQ::Kestrel2::parseNumber(text.c_str(), number, 0, max) || fail(toolcli::invalidValue(option_, text)));
    }

    // A product id, or a device name looked up in the device table.
    bool parseDevice()
    {
        std::string text;
        if (!value(text))
            return false;
        std::uint32_t number = 0;
        // Only the low 16 bits make the product id; 0 there would take every
        // device of the maker, so such a number counts as a name.
        if (VQ::Kestrel2::parseNumber(text.c_str(), number, 1, std::numeric_limits<std::uint32_t>::max()) &&
            (number & 0xFFFF) != 0) {
            const auto productId = static_cast<std::uint16_t>(number);
            if (auto const* filter = USBDeviceDB::getDeviceFilter(productId, VQ::Kestrel2::eUSBDeviceTypeVendor)) {
                options_.deviceFilter = *filter;
            } else {
                options_.deviceFilter = options_.ownFilter;
                options_.deviceFilter->productId = productId;
            }
            return true;
        }
        auto const* filter = USBDeviceDB::getDeviceFilterByName(text.c_str(), VQ::Kestrel2::eUSBDeviceTypeVendor);
        if (filter)
            options_.deviceFilter = *filter;
        return filter != nullptr || fail(toolcli::unknownDevice(text));
    }

    // Type Recipient bRequest wValue wIndex, then the data size and, for a
    // write, the data bytes or a file name.
    ParseResult parseRequest(bool read)
    {
        USBDevice::Request request;
        request.bmRequestType = read ? kDeviceToHost : 0x00;
        if (!typeAndRecipient(request.bmRequestType))
            return ParseResult::eUsageError;
        if ((request.bmRequestType & kTypeMask) == kTypeMask) {
            messages_ << "ERROR: Class and Vendor together make the reserved request type; use one of them.\n";
            return ParseResult::eUsageError;
        }
        std::uint32_t bRequest = 0;
        std::uint32_t wValue = 0;
        std::uint32_t wIndex = 0;
        if (!numberArgument(bRequest, 0xFF) || !numberArgument(wValue, 0xFFFF) || !numberArgument(wIndex, 0xFFFF))
            return ParseResult::eUsageError;
        request.bRequest = static_cast<std::uint8_t>(bRequest);
        request.wValue = static_cast<std::uint16_t>(wValue);
        request.wIndex = static_cast<std::uint16_t>(wIndex);
        options_.data.clear();
        const ParseResult result = read ? parseReadSize() : parseWriteData();
        if (result != ParseResult::eOk)
            return result;
        request.wLength = static_cast<std::uint16_t>(options_.data.size());
        options_.request = request;
        return ParseResult::eOk;
    }

    // Type and Recipient, in either order.
    bool typeAndRecipient(std::uint8_t& bmRequestType)
    {
        for (int i = 0; i < 2; ++i) {
            std::string text;
            if (!value(text))
                return false;
            const auto bits = requestTypeBits(text[0]);
            if (!bits)
                return fail(toolcli::invalidValue(option_, text));
            bmRequestType |= *bits;
        }
        return true;
    }

    // DataSize: the read buffer, zeroed.
    ParseResult parseReadSize()
    {
        std::uint32_t size = 0;
        if (!numberArgument(size, kMaxDataSize))
            return ParseResult::eUsageError;
        options_.data.assign(size, 0);
        return ParseResult::eOk;
    }

    // DataSize and as many data bytes, or the name of a data file.
    ParseResult parseWriteData()
    {
        std::string text;
        if (!value(text))
            return ParseResult::eUsageError;
        std::uint32_t size = 0;
        if (!VQ::Kestrel2::parseNumber(text.c_str(), size, 0, std::numeric_limits<std::uint32_t>::max()))
            return readFile(text);
        if (size > kMaxDataSize)
            return failWith(toolcli::invalidValue(option_, text));
        options_.data.assign(size, 0);
        for (auto& byte : options_.data) {
            std::uint32_t number = 0;
            if (!numberArgument(number, 0xFF))
                return ParseResult::eUsageError;
            byte = static_cast<std::uint8_t>(number);
        }
        return ParseResult::eOk;
    }

    ParseResult readFile(std::string const& name)
    {
        if (const auto unreadable = toolcli::whyUnreadable(name))
            return failWith(toolcli::cannotRead(name, unreadable->reason));
        std::ifstream in(name);
        if (!readDataFile(in, options_.data)) {
            messages_ << "***Error reading data from file '" << name << "'***" << std::endl;
            return ParseResult::eDataFileError;
        }
        if (options_.data.size() > kMaxDataSize) {
            messages_ << "***Error: file '" << name << "' holds " << options_.data.size()
                      << " data bytes (at most " << kMaxDataSize << ")***" << std::endl;
            return ParseResult::eDataFileError;
        }
        messages_ << "Writing " << options_.data.size() << " data bytes read from file '" << name << "'"
                  << std::endl;
        return ParseResult::eOk;
    }

    Options& options_;
    const int argc_;
    char const* const* argv_;
    std::ostream& messages_;
    int next_ = 1;
    std::string option_;
};

}  // namespace

Options::Options()
    : ownFilter(VQ::Kestrel2::eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", USBDeviceDB::vendorId, 0)
{
}

ParseResult parseCommandLine(Options& options, int argc, char const* const* argv, std::ostream& messages)
{
    return Parser(options, argc, argv, messages).parse();
}

}  // namespace usbtool
