// VQDFUTool -u and lsusb -v on the same emulated composite device.

#include "tool_bus_fixture.hpp"

#include <map>
#include <set>
#include <sstream>

namespace dfutool::testing {
namespace {

using Fields = std::vector<std::pair<std::string, unsigned long>>;

// Audio control and MIDI streaming (with an interface association), HID,
// the vendor interface of the bulk display and the DFU run-time interface.
Bytes compositeConfiguration()
{
    Bytes body = {
        8, 0x0B, 0, 2, 1, 0, 0, 0,                               // interface association
        9, 4, 0, 0, 0, 1, 1, 0, 0,                               // audio control
        9, 0x24, 1, 0x00, 0x01, 9, 0, 1, 1,                      // header 1.00
        9, 4, 1, 0, 2, 1, 3, 0, 0,                               // MIDI streaming
        7, 0x24, 1, 0x00, 0x01, 0x25, 0x00,                      // header
        6, 0x24, 2, 1, 1, 0,                                     // MIDI In Jack
        9, 0x24, 3, 1, 2, 1, 1, 1, 0,                            // MIDI Out Jack
        9, 5, 0x01, 2, 0x40, 0, 0, 0, 0, 5, 0x25, 1, 1, 1,       // bulk out and its jack
        9, 5, 0x81, 2, 0x40, 0, 0, 0, 0, 5, 0x25, 1, 1, 2,       // bulk in and its jack
        9, 4, 2, 0, 1, 3, 0, 0, 0,                               // HID
        9, 0x21, 0x11, 0x01, 0, 1, 0x22, 34, 0,
        7, 5, 0x82, 3, 0x40, 0, 1,
        9, 4, 3, 0, 2, 0xFF, 0xBD, 0, 0,                         // bulk display
        7, 5, 0x03, 2, 0x00, 0x02, 0, 7, 5, 0x84, 2, 0x00, 0x02, 0,
        9, 4, 4, 0, 0, 0xFE, 1, 1, 0,                            // DFU run-time
        9, 0x21, 0x0B, 0xFF, 0x00, 0x00, 0x04, 0x10, 0x01,
    };
    const auto total = static_cast<std::uint16_t>(9 + body.size());
    Bytes bytes = {9, 2, static_cast<std::uint8_t>(total & 0xFF), static_cast<std::uint8_t>(total >> 8), 5, 1, 0, 0x80,
                   250};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A number as either program prints it: hexadecimal, decimal, or a BCD
// version ("1.23" is 0x0123).
unsigned long number(std::string const& text)
{
    const auto dot = text.find('.');
    if (dot != std::string::npos)
        return std::stoul(text.substr(0, dot)) << 8 | std::stoul(text.substr(dot + 1), nullptr, 16);
    return std::stoul(text, nullptr, 0);
}

std::vector<std::string> words(std::string const& text)
{
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

// The standard fields of our dump, named as lsusb names them.
Fields ourFields(std::string const& dump)
{
    static const std::map<std::string, std::string> kNames = {
        {"bMaxPacketSize", "bMaxPacketSize0"}, {"idVendor", "idVendor"}, {"idProduct", "idProduct"},
        {"bcdDevice", "bcdDevice"}, {"bNumConfigurations", "bNumConfigurations"}, {"wTotalLength", "wTotalLength"},
        {"bNumInterfaces", "bNumInterfaces"}, {"bConfigurationValue", "bConfigurationValue"},
        {"MaxPower", "MaxPower"}, {"bNumEndpoints", "bNumEndpoints"}, {"bInterfaceClass", "bInterfaceClass"},
        {"bInterfaceSubClass", "bInterfaceSubClass"}, {"bInterfaceProtocol", "bInterfaceProtocol"},
        {"bEndpointAddress", "bEndpointAddress"}, {"wMaxPacketSize", "wMaxPacketSize"}, {"bInterval", "bInterval"},
        {"wDetachTimeOut", "wDetachTimeout"}, {"wTransferSize", "wTransferSize"},
    };
    Fields fields;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("[INTERFACE #")) {  // "[INTERFACE #n]" or "[INTERFACE #n - alternate]"
            const auto parts = words(line.substr(12, line.size() - 13));
            fields.emplace_back("bInterfaceNumber", std::stoul(parts.front()));
            fields.emplace_back("bAlternateSetting", parts.size() == 3 ? std::stoul(parts.back()) : 0);
            continue;
        }
        const auto colon = line.find(':');
        if (!line.starts_with("  ") || colon == std::string::npos)
            continue;
        const auto name = kNames.find(line.substr(2, colon - 2));
        if (name == kNames.end())
            continue;
        const std::string value = line.substr(colon + 1);
        // wMaxPacketSize shows its raw value last, in parentheses.
        const std::string text =
            name->first == "wMaxPacketSize" ? value.substr(value.rfind("(0x") + 1, 6) : words(value).front();
        fields.emplace_back(name->second, number(text));
    }
    return fields;
}

Fields lsusbFields(std::string const& listing)
{
    static const std::set<std::string> kNames = {
        "bMaxPacketSize0",  "idVendor",          "idProduct",      "bcdDevice",       "bNumConfigurations",
        "wTotalLength",     "bNumInterfaces",    "bConfigurationValue", "MaxPower",   "bInterfaceNumber",
        "bAlternateSetting", "bNumEndpoints",    "bInterfaceClass", "bInterfaceSubClass", "bInterfaceProtocol",
        "bEndpointAddress", "wMaxPacketSize",    "bInterval",      "wDetachTimeout",  "wTransferSize",
    };
    Fields fields;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const auto parts = words(line);
        if (parts.size() >= 2 && kNames.contains(parts[0]))
            fields.emplace_back(parts[0], number(parts[1].substr(0, parts[1].find("mA"))));
    }
    return fields;
}

class DescriptorDumpProgramTest : public ToolBusTest {};

TEST_F(DescriptorDumpProgramTest, TheDumpAgreesWithLsusb)
{
    auto spec = keyboard();
    spec.rawConfiguration = compositeConfiguration();
    testbed.plug(spec);

    const auto dump = tool({"-usbdescr"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const auto listing = peer({"/usr/bin/lsusb", "-v", "-d", "3a55:2110"});
    ASSERT_EQ(listing.status, 0) << listing.err;

    const Fields ours = ourFields(dump.out);
    EXPECT_EQ(ours, lsusbFields(listing.out));
    EXPECT_EQ(ours.size(), 58u);  // not an empty comparison

    // The sections in the order of the descriptors.
    std::vector<std::string> headers;
    std::istringstream lines(dump.out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("["))
            headers.push_back(line);
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "[DEVICE]",
                           "[CONFIGURATION]",
                           "[INTERFACE_ASSOCIATION]",
                           "[INTERFACE #0]",
                           "[CLASS_INTERFACE (Audio Control Header)]",
                           "[INTERFACE #1]",
                           "[CLASS_INTERFACE (MIDI Streaming Header)]",
                           "[CLASS_INTERFACE (MIDI Streaming MIDI In Jack)]",
                           "[CLASS_INTERFACE (MIDI Streaming MIDI Out Jack)]",
                           "[ENDPOINT 1 - Out]",
                           "[CLASS_ENDPOINT (MIDI Streaming General)]",
                           "[ENDPOINT 1 - In]",
                           "[CLASS_ENDPOINT (MIDI Streaming General)]",
                           "[INTERFACE #2]",
                           "[CLASS_DEVICE (HID)]",
                           "[ENDPOINT 2 - In]",
                           "[INTERFACE #3]",
                           "[ENDPOINT 3 - Out]",
                           "[ENDPOINT 4 - In]",
                           "[INTERFACE #4]",
                           "[CLASS_DEVICE (DFU Functional)]",
                       }));
    EXPECT_THAT(dump.out, ::testing::HasSubstr("  iSerialNumber:         0x03: 5A3C21F0\n"));
    // The device serves no report descriptor.
    EXPECT_THAT(dump.out, ::testing::HasSubstr("*** error retrieving HID report descriptor\n"));
}

}  // namespace
}  // namespace dfutool::testing
