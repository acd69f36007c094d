// VQUSBTool -u against VQDFUTool -u and lsusb -v on one emulated device.

#include "usbtool_bus_fixture.hpp"

#include <sstream>

namespace usbtool::testing {
namespace {

// MIDI streaming with an interface association, HID, a vendor interface with
// two alternate settings and the DFU run-time interface.
Bytes configuration()
{
    Bytes body = {
        8, 0x0B, 0, 1, 1, 3, 0, 0,                          // interface association
        9, 4, 0, 0, 2, 1, 3, 0, 0,                          // MIDI streaming
        7, 0x24, 1, 0x00, 0x01, 0x1D, 0x00,                 // header
        6, 0x24, 2, 2, 1, 0,                                // MIDI In Jack, external
        7, 5, 0x02, 2, 0x00, 0x02, 0, 5, 0x25, 1, 1, 1,     // bulk out and its jack
        7, 5, 0x82, 2, 0x00, 0x02, 0, 4, 0x25, 1, 0,        // bulk in, no jacks
        9, 4, 1, 0, 1, 3, 1, 1, 0,                          // HID, boot keyboard
        9, 0x21, 0x11, 0x01, 0, 1, 0x22, 63, 0,
        7, 5, 0x81, 3, 0x08, 0, 10,
        9, 4, 2, 0, 0, 0xFF, 0xBD, 0, 0,                    // bulk display, idle
        9, 4, 2, 1, 2, 0xFF, 0xBD, 0, 0,                    // bulk display, streaming
        7, 5, 0x03, 2, 0x00, 0x02, 0, 7, 5, 0x84, 2, 0x00, 0x02, 0,
        9, 4, 3, 0, 0, 0xFE, 1, 1, 0,                       // DFU run-time
        9, 0x21, 0x0D, 0xE8, 0x03, 0x00, 0x02, 0x10, 0x01,
    };
    const auto total = static_cast<std::uint16_t>(9 + body.size());
    const Bytes header = {9, 2, static_cast<std::uint8_t>(total), static_cast<std::uint8_t>(total >> 8),
                          4, 1, 0, 0xA0, 100};
    body.insert(body.begin(), header.begin(), header.end());
    return body;
}

// The value after every occurrence of the field name (or the name and a
// colon), as lsusb and our dump print them: hexadecimal or decimal.
std::vector<unsigned long> fieldValues(std::string const& listing, std::string const& name)
{
    std::vector<unsigned long> values;
    std::istringstream words(listing);
    for (std::string word; words >> word;)
        if (word == name || word == name + ":") {
            words >> word;
            values.push_back(std::stoul(word, nullptr, 0));
        }
    return values;
}

TEST_F(USBToolTest, TheDumpIsTheDFUToolsAndAgreesWithLsusb)
{
    auto spec = keyboard();
    spec.device.rawConfiguration = configuration();
    plug(spec);

    const auto ours = tool({"-u"});
    ASSERT_EQ(ours.status, 0) << ours.err;
    const auto dfuTool = run(VQ_DFUTOOL_PROGRAM, {"-u"});
    ASSERT_EQ(dfuTool.status, 0) << dfuTool.err;
    const auto dump = ours.out.substr(ours.out.find("[DEVICE]"));
    EXPECT_EQ(dump, dfuTool.out.substr(dfuTool.out.find("[DEVICE]")));
    EXPECT_THAT(dump, ::testing::HasSubstr("[INTERFACE #2 - 1]\n"));

    const auto lsusb = run("/usr/bin/lsusb", {"-v", "-d", "3a55:2100"}, true);
    ASSERT_EQ(lsusb.status, 0) << lsusb.err;
    // The fields that both name alike.
    for (std::string name : {"idVendor", "idProduct", "bNumConfigurations", "wTotalLength", "bNumInterfaces",
                             "bConfigurationValue", "bNumEndpoints", "bInterfaceClass", "bInterfaceSubClass",
                             "bInterfaceProtocol", "bEndpointAddress", "bInterval", "bFirstInterface",
                             "bInterfaceCount", "wTransferSize"}) {
        SCOPED_TRACE(name);
        const auto expected = fieldValues(lsusb.out, name);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(fieldValues(dump, name), expected);
    }
}

}  // namespace
}  // namespace usbtool::testing
