#include "hidtool/options.hpp"
#include "kestrel2/devices/usb_device_db.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace hidtool {
namespace {

using VQ::Kestrel2::USBDeviceDB;
using Bytes = std::vector<std::uint8_t>;

ParseResult parse(std::vector<std::string> const& arguments, Options& options, std::string* messages = nullptr)
{
    std::vector<char const*> argv = {"VQHIDTool"};
    for (auto const& argument : arguments)
        argv.push_back(argument.c_str());
    std::ostringstream out;
    const ParseResult result = parseCommandLine(options, static_cast<int>(argv.size()), argv.data(), out);
    if (messages)
        *messages = out.str();
    return result;
}

ParseResult parse(std::vector<std::string> const& arguments)
{
    Options options;
    return parse(arguments, options);
}

TEST(HIDToolCommandLine, UsageErrorsAndHelp)
{
    const struct {
        std::vector<std::string> arguments;
        ParseResult result;
    } cases[] = {
        {{}, ParseResult::eUsageError},
        {{"-d", "pmxm3-61"}, ParseResult::eUsageError},  // no action
        {{"-d", "pmxm3-61", "-s", "A", "-p", "-o", "x"}, ParseResult::eUsageError},
        {{"-h", "-d", "x"}, ParseResult::eHelp},  // parsing stops at -h
        {{"-i", "-h"}, ParseResult::eUsageError},
        {{"-i", "-m"}, ParseResult::eUsageError},  // a second action
        {{"-info"}, ParseResult::eOk},
        {{"-ix"}, ParseResult::eOk},
        {{"-x"}, ParseResult::eUsageError},
        {{"i"}, ParseResult::eUsageError},
        {{"-i", "stray"}, ParseResult::eUsageError},
        {{"-d", "0", "-i"}, ParseResult::eUsageError},  // looked up as a name
        {{"-d", "K61", "-i"}, ParseResult::eUsageError},
        {{"-d", "-i"}, ParseResult::eUsageError},
        {{"-v", "0x1234", "-i"}, ParseResult::eOk},
        {{"-v", "65536", "-i"}, ParseResult::eUsageError},
        {{"-m", "x"}, ParseResult::eUsageError},
        {{"-m", "u"}, ParseResult::eUsageError},
        {{"-m", "1"}, ParseResult::eUsageError},
        {{"-t"}, ParseResult::eUsageError},
        {{"-t", "Basic"}, ParseResult::eUsageError},
        {{"-t", "display", "user"}, ParseResult::eOk},
        {{"-r", "feature", "0x30"}, ParseResult::eOk},
        {{"-r", "f", "f", "48"}, ParseResult::eOk},
        {{"-r", "256"}, ParseResult::eUsageError},
        {{"-r", "0X30"}, ParseResult::eUsageError},
        {{"-r", "5", "7"}, ParseResult::eUsageError},
        {{"-r"}, ParseResult::eUsageError},
        {{"-w", "0x81"}, ParseResult::eUsageError},
        {{"-w", "0x81", "1", "256"}, ParseResult::eUsageError},
        {{"-w", "0x81", "missing-file"}, ParseResult::eUsageError},
        {{"-l"}, ParseResult::eUsageError},
    };
    for (auto const& c : cases) {
        std::string line;
        for (auto const& word : c.arguments)
            line += word + " ";
        EXPECT_EQ(parse(c.arguments), c.result) << line;
    }
}

TEST(HIDToolCommandLine, DeviceSelection)
{
    Options byName;
    ASSERT_EQ(parse({"-d", "pmxm3-61", "-i"}, byName), ParseResult::eOk);
    EXPECT_EQ(byName.filter, &USBDeviceDB::PlenaraTamsorK61MK3);

    Options byKnownId;
    ASSERT_EQ(parse({"-d", "0x2110", "-i"}, byKnownId), ParseResult::eOk);
    EXPECT_EQ(byKnownId.filter, &USBDeviceDB::PlenaraTamsorK61MK3);

    Options byUnknownId;
    ASSERT_EQ(parse({"-d", "0x1234", "-i"}, byUnknownId), ParseResult::eOk);
    ASSERT_EQ(byUnknownId.filter, &byUnknownId.ownFilter);
    EXPECT_EQ(byUnknownId.ownFilter.productId, 0x1234);
    EXPECT_EQ(byUnknownId.ownFilter.vendorId, 0);
    EXPECT_EQ(byUnknownId.ownFilter.type, VQ::Kestrel2::eUSBDeviceTypeHID);

    // -v before or after -d: the same devices; -v overrides a named row.
    for (auto const& arguments : {std::vector<std::string>{"-v", "0x1234", "-d", "0x5678", "-i"},
                                  std::vector<std::string>{"-d", "0x5678", "-v", "0x1234", "-i"}}) {
        Options options;
        ASSERT_EQ(parse(arguments, options), ParseResult::eOk);
        ASSERT_EQ(options.filter, &options.ownFilter);
        EXPECT_EQ(options.ownFilter.vendorId, 0x1234);
        EXPECT_EQ(options.ownFilter.productId, 0x5678);
    }
    Options overridden;
    ASSERT_EQ(parse({"-d", "pmxm3-61", "-v", "0x1234", "-i"}, overridden), ParseResult::eOk);
    EXPECT_EQ(overridden.filter, &overridden.ownFilter);

    const std::string makersVendor = std::to_string(USBDeviceDB::vendorId);
    EXPECT_EQ(parse({"-v", makersVendor, "-i"}), ParseResult::eUsageError);

    // A copy (the named-device callback's) follows its own filter.
    const Options copy(byUnknownId);
    EXPECT_EQ(copy.filter, &copy.ownFilter);
    EXPECT_EQ(copy.ownFilter.productId, 0x1234);
}

TEST(HIDToolCommandLine, MonitorAndTestWords)
{
    const struct {
        std::vector<std::string> arguments;
        std::uint32_t monitorFlags;
    } monitor[] = {
        {{"-m"}, 0},
        {{"-m", "silent"}, 0x80},
        {{"-m", "S"}, 0x80},
        {{"-m", "pad", "silent"}, 0x88},
        {{"-m", "control", "touch"}, 0x05},
        {{"-m", "Jog", "a"}, 0x7F},
    };
    for (auto const& c : monitor) {
        Options options;
        ASSERT_EQ(parse(c.arguments, options), ParseResult::eOk);
        EXPECT_EQ(options.mode, eModeMonitor);
        EXPECT_EQ(options.monitorFlags, c.monitorFlags) << c.arguments.size();
    }
    Options tests;
    ASSERT_EQ(parse({"-t", "user", "basic", "d"}, tests), ParseResult::eOk);
    EXPECT_EQ(tests.testFlags, eTestBasic | eTestDisplay | eTestUser);
}

TEST(HIDToolCommandLine, ReportIdsAndData)
{
    Options read;
    ASSERT_EQ(parse({"-r", "f", "f", "48", "-p"}, read), ParseResult::eOk);
    EXPECT_EQ(read.mode, eModeRead);
    EXPECT_TRUE(read.feature);
    EXPECT_EQ(read.reportId, 48u);
    EXPECT_TRUE(read.plain);

    Options write;
    ASSERT_EQ(parse({"-w", "0x81", "1", "2", "3"}, write), ParseResult::eOk);
    EXPECT_FALSE(write.feature);
    EXPECT_EQ(write.reportId, 0x81u);
    EXPECT_EQ(write.data, (Bytes{1, 2, 3}));

    dfutool::testing::TemporaryFolder folder;
    dfutool::testing::writeText(folder / "data.txt", "#bytes\n0x10 20 --note\n30\n");
    Options fromFile;
    ASSERT_EQ(parse({"-w", "feature", "0xD0", folder / "data.txt", "9"}, fromFile), ParseResult::eOk);
    EXPECT_TRUE(fromFile.feature);
    EXPECT_EQ(fromFile.data, (Bytes{0x10, 20, 30, 9}));
    EXPECT_EQ(parse({"-w", "0x81", "1", folder / "data.txt"}), ParseResult::eUsageError);

    dfutool::testing::writeText(folder / "bad.txt", "1 2 zwei\n");
    Options bad;
    std::string messages;
    EXPECT_EQ(parse({"-w", "0x81", folder / "bad.txt"}, bad, &messages), ParseResult::eDataFileError);
    EXPECT_EQ(messages, "***Error reading data from file '" + folder / "bad.txt" + "'***\n");
}

TEST(HIDToolCommandLine, ScriptAndOutputNamesStayApart)
{
    Options options;
    ASSERT_EQ(parse({"-l", "a.lua", "-o", "b.txt"}, options), ParseResult::eOk);
    EXPECT_EQ(options.mode, eModeLua);
    EXPECT_EQ(options.scriptName, "a.lua");
    EXPECT_EQ(options.outputName, "b.txt");
}

}  // namespace
}  // namespace hidtool
