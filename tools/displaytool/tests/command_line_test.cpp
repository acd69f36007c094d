#include "displaytool/command_line.hpp"

#include "kestrel2/devices/usb_device_db.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace displaytool {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

struct Parsed {
    bool valid;
    Options options;
};

Parsed parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "VQDisplayTool");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    Parsed parsed{false, {}};
    parsed.valid = parseCommandLine(parsed.options, int(argv.size()), argv.data());
    return parsed;
}

struct Case {
    std::vector<std::string> words;
    bool valid;
};

void PrintTo(Case const& c, std::ostream* out)
{
    for (std::string const& word : c.words)
        *out << word << ' ';
}

class CommandLineValidity : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineValidity, IsJudgedAsDocumented)
{
    EXPECT_EQ(parse(GetParam().words).valid, GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    DisplayToolCommandLine, CommandLineValidity,
    ::testing::Values(Case{{}, false}, Case{{"info"}, false}, Case{{"-d", "pmx25"}, false},
                      Case{{"-i", "-h"}, false}, Case{{"-h", "-i"}, true}, Case{{"-i", "stray"}, false},
                      Case{{"-w", "pic.png", "-f", "RGB-565"}, false}, Case{{"-f", "RGB-565", "-w", "p.png"}, true},
                      Case{{"-f", "RGB-565", "-l", "s.lua"}, true}, Case{{"-f", "nope", "-w", "p.png"}, false},
                      Case{{"-f", "MONO-C"}, false}, Case{{"-n", "16", "-i"}, false}, Case{{"-b", "101"}, false},
                      Case{{"-c", "-1"}, false}, Case{{"-a", "l", "0", "-i"}, false}, Case{{"-a", "x", "5", "-i"}, false},
                      Case{{"-b", "300", "-a", "l", "2"}, false}, Case{{"-d", "no-such-device", "-i"}, false},
                      Case{{"-r", "-i"}, true}, Case{{"-x", "-i"}, false}, Case{{"-w"}, false},
                      Case{{"-i", "-i"}, false}));

TEST(DisplayToolCommandLine, OnlyTheLetterAfterTheDashCounts)
{
    const Parsed parsed = parse({"-device", "pmx25", "-info"});
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.options.command, Info);
    EXPECT_EQ(parsed.options.deviceFilter,
              VQ::Kestrel2::USBDeviceDB::getDeviceFilterByName("pmx25", VQ::Kestrel2::eUSBDeviceTypeHID));
}

TEST(DisplayToolCommandLine, NumbersTakeDecimalOrHexadecimalWithinTheirRange)
{
    Parsed parsed = parse({"-n", "0x0F", "-b", "0x64"});
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.options.displayIndex, 15u);
    EXPECT_EQ(parsed.options.command, SetBacklight);
    EXPECT_EQ(parsed.options.value, 100u);

    // After -a the level shares the step count's field and range.
    parsed = parse({"-a", "list", "500", "-b", "300"});
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.options.direction, 'l');
    EXPECT_EQ(parsed.options.value, 300u);
}

TEST(DisplayToolCommandLine, FormatTakesTheFirstKnownNameAndAWriteKeepsIt)
{
    const Parsed parsed = parse({"-f", "unknown", "BGR-565-RLE", "-w", "pic.png"});
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.options.command, Write);
    EXPECT_EQ(parsed.options.dataFormat, 0x61);
    EXPECT_EQ(parsed.options.fileName, "pic.png");
}

TEST(DisplayToolCommandLine, AnUnknownProductIdSelectsHIDDevicesOfAnyVendor)
{
    Parsed parsed = parse({"-d", "0x1234", "-i"});
    ASSERT_TRUE(parsed.valid);
    ASSERT_NE(parsed.options.deviceFilter, nullptr);
    EXPECT_EQ(parsed.options.deviceFilter->type, VQ::Kestrel2::eUSBDeviceTypeHID);
    EXPECT_EQ(parsed.options.deviceFilter->vendorId, 0);
    EXPECT_EQ(parsed.options.deviceFilter->productId, 0x1234);

    parsed = parse({"-d", "0x1610", "-i"});
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.options.deviceFilter->vendorId, VQ::Kestrel2::USBDeviceDB::vendorId);
}

TEST(DisplayToolCommandLine, UsageListsTheHelpOnlyWhenAsked)
{
    std::ostringstream plain;
    std::ostringstream help;
    printUsage(plain, false);
    printUsage(help, true);
    EXPECT_THAT(plain.str(), Not(HasSubstr("Help:")));
    EXPECT_THAT(help.str(), HasSubstr("                   RGB-565, BGR-565, RGB-565-RLE\n"));
    EXPECT_THAT(plain.str(), EndsWith("-l[ua] <scriptfilename>\n\n * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *"
                                      " * * * * *\n\n"));
}

}  // namespace
}  // namespace displaytool
