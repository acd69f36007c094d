#include "kestrel2/devices/usb_device_db.hpp"
#include "tool_run.hpp"
#include "usbtool/options.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace usbtool {
namespace {

using dfutool::testing::TemporaryFolder;
using dfutool::testing::writeText;
using Bytes = std::vector<std::uint8_t>;

ParseResult parse(std::vector<std::string> arguments, Options& options, std::string* messages = nullptr)
{
    std::vector<char const*> argv = {"VQUSBTool"};
    for (auto const& argument : arguments)
        argv.push_back(argument.c_str());
    std::ostringstream out;
    const ParseResult result = parseCommandLine(options, static_cast<int>(argv.size()), argv.data(), out);
    if (messages)
        *messages = out.str();
    return result;
}

TEST(USBToolOptionsTest, UsageErrorsAndHelp)
{
    const struct {
        std::vector<std::string> arguments;
        ParseResult result;
    } cases[] = {
        {{"-i", "-u", "-t", "-s", "A1", "-o", "out.txt"}, ParseResult::eOk},
        {{"-h", "-nonsense"}, ParseResult::eHelp},  // help ends the parse
        {{"-x"}, ParseResult::eUsageError},
        {{"-"}, ParseResult::eUsageError},
        {{"stray"}, ParseResult::eUsageError},
        {{"-s"}, ParseResult::eUsageError},
        {{"-s", "-t"}, ParseResult::eUsageError},
        {{"-o", "-t"}, ParseResult::eUsageError},
        {{"-d", "0"}, ParseResult::eUsageError},  // looked up as a name
        {{"-d", "0x0"}, ParseResult::eUsageError},
        {{"-d", "0x10000"}, ParseResult::eUsageError},  // product id 0 in its low 16 bits
        {{"-d", "no-such-device"}, ParseResult::eUsageError},
        {{"-r", "V", "D", "1", "0", "0", "1024"}, ParseResult::eOk},
        {{"-r", "V", "D", "1", "0", "0", "1025"}, ParseResult::eUsageError},
        {{"-r", "V", "D", "256", "0", "0", "1"}, ParseResult::eUsageError},
        {{"-r", "V", "D", "1", "0x10000", "0", "1"}, ParseResult::eUsageError},
        {{"-r", "V", "D", "1", "0", "65536", "1"}, ParseResult::eUsageError},
        {{"-r", "V", "D", "1", "0", "0"}, ParseResult::eUsageError},  // DataSize still awaited
        {{"-r", "V", "X", "1", "0", "0", "1"}, ParseResult::eUsageError},
        {{"-r", "V", "D", "-1", "0", "0", "1"}, ParseResult::eUsageError},
        {{"-w", "V", "D", "1", "0", "0", "2", "5"}, ParseResult::eUsageError},  // a data byte missing
        {{"-w", "V", "D", "1", "0", "0", "2", "5", "-t"}, ParseResult::eUsageError},
        {{"-w", "V", "D", "1", "0", "0", "1", "256"}, ParseResult::eUsageError},
        {{"-w", "V", "D", "1", "0", "0", "1025"}, ParseResult::eUsageError},
        {{"-w", "V", "D", "1", "0", "0", "missing-file"}, ParseResult::eUsageError},
    };
    for (auto const& c : cases) {
        std::string text;
        for (auto const& argument : c.arguments)
            text += argument + " ";
        SCOPED_TRACE(text);
        Options options;
        EXPECT_EQ(parse(c.arguments, options), c.result);
    }
}

TEST(USBToolOptionsTest, RequestTypesByTypeAndRecipient)
{
    const struct {
        std::string option, first, second;
        std::uint8_t bmRequestType;
    } cases[] = {
        {"-r", "V", "D", 0xC0}, {"-read", "d", "vendor", 0xC0}, {"-r", "C", "I", 0xA1},
        {"-r", "S", "E", 0x82}, {"-w", "V", "I", 0x41},          {"-w", "S", "D", 0x00},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.option + " " + c.first + " " + c.second);
        Options options;
        ASSERT_EQ(parse({c.option, c.first, c.second, "1", "0", "0", "0"}, options), ParseResult::eOk);
        ASSERT_TRUE(options.request.has_value());  // a Standard/Device write is a request too
        EXPECT_EQ(options.request->bmRequestType, c.bmRequestType);
    }
}

TEST(USBToolOptionsTest, ClassAndVendorTogetherAreRefused)
{
    for (auto const& types : {std::pair{"C", "V"}, std::pair{"v", "c"}}) {
        Options options;
        std::string messages;
        EXPECT_EQ(parse({"-w", types.first, types.second, "1", "0", "0", "0"}, options, &messages),
                  ParseResult::eUsageError);
        EXPECT_NE(messages.find("reserved request type"), std::string::npos);
    }
}

TEST(USBToolOptionsTest, ValuesOfARequest)
{
    Options options;
    ASSERT_EQ(parse({"-w", "V", "D", "0xB2", "0x1", "513", "3", "0x10", "255", "0"}, options), ParseResult::eOk);
    EXPECT_EQ(options.request->bRequest, 0xB2);
    EXPECT_EQ(options.request->wValue, 1);
    EXPECT_EQ(options.request->wIndex, 513);
    EXPECT_EQ(options.request->wLength, 3);
    EXPECT_EQ(options.data, (Bytes{0x10, 0xFF, 0x00}));

    ASSERT_EQ(parse({"-r", "V", "D", "0xB3", "0", "1", "4"}, options), ParseResult::eOk);
    EXPECT_EQ(options.request->wLength, 4);
    EXPECT_EQ(options.data, Bytes(4, 0));  // the zeroed read buffer
}

TEST(USBToolOptionsTest, DevicesByProductIdOrName)
{
    using VQ::Kestrel2::USBDeviceDB;
    Options options;
    ASSERT_EQ(parse({"-d", "0x2110"}, options), ParseResult::eOk);
    EXPECT_EQ(options.deviceFilter->productId, 0x2110);
    EXPECT_EQ(options.deviceFilter->guid, USBDeviceDB::PlenaraTamsorK61MK3DFU.guid);

    ASSERT_EQ(parse({"-d", "pmxm3-88"}, options), ParseResult::eOk);
    EXPECT_EQ(options.deviceFilter->productId, 0x2120);

    ASSERT_EQ(parse({"-d", "0x12345"}, options), ParseResult::eOk);  // its low 16 bits
    EXPECT_EQ(options.deviceFilter->productId, 0x2345);
    EXPECT_EQ(options.deviceFilter->type, VQ::Kestrel2::eUSBDeviceTypeVendor);
    EXPECT_EQ(options.deviceFilter->vendorId, USBDeviceDB::vendorId);
}

TEST(USBToolOptionsTest, DataFiles)
{
    TemporaryFolder folder;
    writeText(folder / "good.txt", "#first-bytes\n0x01 #comment 2\n--end 0xff\n");
    writeText(folder / "comment.txt", "0x01 # comment 0x02\n");
    std::string big;
    for (int i = 0; i < 1025; ++i)
        big += "1 ";
    writeText(folder / "big.txt", big);

    Options options;
    std::string messages;
    ASSERT_EQ(parse({"-w", "V", "D", "0x13", "0", "32", folder / "good.txt"}, options, &messages), ParseResult::eOk);
    EXPECT_EQ(options.data, (Bytes{0x01, 0x02, 0xFF}));
    EXPECT_EQ(options.request->wLength, 3);
    EXPECT_EQ(messages, "Writing 3 data bytes read from file '" + (folder / "good.txt") + "'\n");

    EXPECT_EQ(parse({"-w", "V", "D", "0x13", "0", "32", folder / "comment.txt"}, options, &messages),
              ParseResult::eDataFileError);
    EXPECT_EQ(messages, "***Error reading data from file '" + (folder / "comment.txt") + "'***\n");

    // More than a request can carry.
    EXPECT_EQ(parse({"-w", "V", "D", "0x13", "0", "32", folder / "big.txt"}, options, &messages),
              ParseResult::eDataFileError);
    EXPECT_NE(messages.find("1025 data bytes (at most 1024)"), std::string::npos);
}

}  // namespace
}  // namespace usbtool
