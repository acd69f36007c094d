#include "dfutool/actions.hpp"
#include "dfutool/batch_file.hpp"
#include "dfutool/flash_id.hpp"
#include "dfutool/options.hpp"
#include "kestrel2/logging.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace dfutool {
namespace {

struct ParseCase {
    std::vector<char const*> arguments;
    bool batchLine;
    bool valid;
    Action action = eActionNone;
    std::string path = {};
};

Options parse(std::vector<char const*> arguments, bool batchLine, bool& valid)
{
    arguments.insert(arguments.begin(), "VQDFUTool");
    Options options;
    valid = parseCommandLine(options, static_cast<int>(arguments.size()), arguments.data(), batchLine);
    return options;
}

TEST(OptionsTest, CommandLinesAndBatchLines)
{
    const ParseCase cases[] = {
        {{"-l"}, false, true, eActionList},
        {{"-lx"}, false, true, eActionList},  // only the second character counts
        {{"-l", "-l"}, false, false},
        {{"-l", "-h"}, false, false},          // help after another action
        {{"-h", "-nonsense"}, false, true, eActionHelp},
        {{"l"}, false, false},
        {{}, false, false},
        {{"-w", "fw.dfu"}, false, true, eActionWrite, "fw.dfu"},
        {{"-w", "DFU", "3", "fw.bin"}, false, false},  // 3 is the file; fw.bin is left over
        {{"-w", "-f"}, false, false},
        {{"-w"}, false, false},
        {{"-i", "fw.dfu"}, true, false},
        {{"-s", "500"}, true, true, eActionSleep},
        {{"-sl", "0"}, true, false},
        {{"-sl", "10001"}, true, false},
        {{"-serial", "1234"}, true, false},
        {{"-sl", "5"}, false, false},
        {{"-s", "1234", "-u"}, false, true, eActionUSBDescriptors},
        {{"-c", "resetfromdfu"}, true, true, eActionCommand},
        {{"-c", "reboot"}, true, false},
        {{"-t", "loud", "-l"}, false, false},
        {{"-d", "nonexistent", "-l"}, false, false},
        {{"-b", "steps.txt"}, true, false},
        {{"-r", "SF2R", "7"}, false, true, eActionRead, "7"},  // SF2R has no index
        {{"-r", "SF2R", "7", "out"}, false, false},
    };
    for (auto const& c : cases) {
        std::string text;
        for (auto const* argument : c.arguments)
            text += std::string(argument) + " ";
        SCOPED_TRACE(text + (c.batchLine ? "(batch line)" : ""));
        bool valid = false;
        const Options options = parse(c.arguments, c.batchLine, valid);
        EXPECT_EQ(valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(options.action, c.action);
            EXPECT_EQ(options.path, c.path);
        }
    }
}

TEST(OptionsTest, ValuesOfTheOptions)
{
    bool valid = false;
    Options options = parse({"-w", "FPGA", "3", "fw.bin", "-f", "-s", "1234"}, false, valid);
    ASSERT_TRUE(valid);
    EXPECT_EQ(options.format, FirmwareImage::eFormatFPGA);
    EXPECT_EQ(options.imageIndex, 3);
    EXPECT_TRUE(options.force);
    EXPECT_EQ(options.serial, "1234");

    options = parse({"-d", "0x2100", "-l"}, false, valid);
    ASSERT_TRUE(valid && options.deviceFilter);
    EXPECT_EQ(options.deviceFilter->productId, 0x2100);
    EXPECT_EQ(options.deviceFilter->vendorId, FirmwareImage::kMakerVendorId);

    options = parse({"-d", "pmxm3-61", "-l"}, false, valid);
    ASSERT_TRUE(valid && options.deviceFilter);
    EXPECT_EQ(options.deviceFilter->productId, 0x2110);

    options = parse({"-v", "0x3A55", "-l"}, false, valid);  // the maker's own vendor id changes nothing
    EXPECT_TRUE(valid && !options.deviceFilter);
    options = parse({"-v", "0x1234", "-l"}, false, valid);
    ASSERT_TRUE(valid && options.deviceFilter);
    EXPECT_EQ(options.deviceFilter->vendorId, 0x1234);

    options = parse({"-c", "revertfactory"}, true, valid);
    EXPECT_EQ(options.command, 0xF1);
    options = parse({"-sl", "10000"}, true, valid);
    EXPECT_EQ(options.sleepMs, 10000u);

    options = parse({"-t", "silent", "-l"}, false, valid);
    EXPECT_TRUE(valid);
    EXPECT_FALSE(VQ::Kestrel2::Logging::isReported(VQ::Kestrel2::Logging::fault));
    VQ::Kestrel2::Logging::setReportLevel(VQ::Kestrel2::Logging::error);
}

TEST(OptionsTest, BatchLinesSkipBlanksAndTakeOverTheDeviceChoice)
{
    std::istringstream in("\n  \t \n -w  fw.dfu \t\r\n-c detach\n");
    Options line;
    line.serial = "1234";
    testing::internal::CaptureStdout();
    EXPECT_EQ(splitBatchLine(line, in, false), eLineParsed);
    EXPECT_EQ(line.path, "fw.dfu");
    EXPECT_EQ(line.serial, "1234");
    Options second;
    EXPECT_EQ(splitBatchLine(second, in, false), eLineParsed);
    EXPECT_EQ(second.action, eActionCommand);
    Options end;
    EXPECT_EQ(splitBatchLine(end, in, false), eEndOfFile);
    std::istringstream tooLong("-w a b c d e f g h i\n");
    EXPECT_EQ(splitBatchLine(end, tooLong, false), eLineInvalid);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(FlashIdTest, TheKeyboardsWantST32OthersTheDefaultList)
{
    struct Case {
        std::uint16_t productId;
        std::uint32_t flashId;
        bool compatible;
    };
    const Case cases[] = {
        {0x2110, 0x73743332, true}, {0x2112, 0x73743332, true}, {0x2110, 0, false},
        {0x2410, 0x6E6F6E65, false}, {0x1234, 0, true},         {0x1234, 0x6E6F6E33, true},
        {0x1234, 0x9D601400, true},  {0x1234, 0x73743332, false},
    };
    for (auto const& c : cases) {
        VQ::Kestrel2::USBDeviceInfo device;
        device.productId = c.productId;
        EXPECT_EQ(isFlashIdCompatible(0x0207, device, c.flashId, 0), c.compatible)
            << std::hex << c.productId << " " << c.flashId;
    }
}

TEST(VersionTextTest, BCDVersions)
{
    std::ostringstream out;
    printVersion(out, 0x0207);
    EXPECT_EQ(out.str(), "0x0207, 2.0.7");
    out.str("");
    printVersion(out, 0x00AB);
    EXPECT_EQ(out.str(), "171, 0x00ab, 0.:.;");  // digits as '0' plus their value
}

}  // namespace
}  // namespace dfutool
