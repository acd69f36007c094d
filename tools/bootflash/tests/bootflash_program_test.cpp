// BootFlashTool run as a user runs it, against the emulated bootloader.

#include "bootloader_fixture.hpp"
#include "kestrel2/usb/testing/program_run.hpp"
#include "toolcli/family_options.hpp"

#include <gmock/gmock.h>

#include <chrono>

namespace bootflash::testing {
namespace {

using ::testing::HasSubstr;

constexpr int kUsageExit = 255;  // -1

class BootFlashToolTest : public ::testing::Test {
protected:
    EmulatedBootloader& plug(EmulatedBootloaderSpec spec = bootloaderSpec())
    {
        devices.push_back(std::make_unique<EmulatedBootloader>(testbed, std::move(spec), EmulatedBootloader::Timing::Real));
        return *devices.back();
    }

    VQ::GP::testing::ChildResult tool(std::vector<std::string> const& arguments)
    {
        for (auto const& device : devices)
            EXPECT_TRUE(device->waitUntilSettled());
        std::vector<std::string> argv = {VQ_BOOTFLASH_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return VQ::Kestrel2::Testing::runOnBus(argv);
    }

    std::string writeFile(std::vector<std::string> const& lines)
    {
        std::string text;
        for (auto const& line : lines)
            text += line + "\n";
        const std::string path = folder / "fw.cyacd";
        dfutool::testing::writeText(path, text);
        return path;
    }

    VQ::Kestrel2::Testing::USBTestbed testbed;
    dfutool::testing::TemporaryFolder folder;
    std::vector<std::unique_ptr<EmulatedBootloader>> devices;
};

TEST_F(BootFlashToolTest, WriteSwitchesToTheBootloaderAndProgramsTheFile)
{
    auto& device = plug();
    const Bytes first = rowData(128, 1), second = rowData(64, 2);
    const std::string path = writeFile({headerLine(), rowLine(0, 8, first), rowLine(0, 9, second)});

    const auto start = std::chrono::steady_clock::now();
    const auto run = tool({"-d", "0x2110", "-s", "1234", "-w", path});
    // The tool gives the coprocessor 5 s to start its bootloader.
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(5) / VQ::Kestrel2::Testing::kProgramSleepDivisor);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "\n-> switching to bootloader mode...\n-> SUCCESS.\n-> start programming...\n"
                       "-> device was programmed successfully.\n\n");
    EXPECT_EQ((device.rows()), (std::map<EmulatedBootloader::Row, Bytes>{{{0, 8}, first}, {{0, 9}, second}}));
    const auto log = device.log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "8f Switch to Bootloader 4254 4c44 -> restarting");
    EXPECT_EQ(log.back(), "3b Exit Bootloader -> no answer");
    EXPECT_TRUE(device.waitUntilSettled());
    EXPECT_FALSE(device.inBootloader());  // the application runs again
}

TEST_F(BootFlashToolTest, TheSerialNumberMatchesOnlyWhenPadded)
{
    plug(bootloaderSpec("1234"));  // not padded: no device of this tool
    auto& padded = plug(bootloaderSpec("1234            "));
    auto run = tool({"-d", "0x2110", "-s", "1234", "-l"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "\n0x3a55 - 0x2110\nVarquist\nController\n1234            \nFirmware Rev. 5\n\n\n");
    EXPECT_TRUE(padded.log().empty());

    run = tool({"-d", "0x2110", "-s", "12345", "-l"});
    EXPECT_EQ(run.exitCode, 1);  // the named device is not there
    EXPECT_EQ(run.out, "\n\n");
    EXPECT_EQ(run.err, "No supported devices found.\n");
}

TEST_F(BootFlashToolTest, FailuresArePrintedAndEndTheToolWithAnError)
{
    auto spec = bootloaderSpec();
    spec.siliconId = kSiliconId + 1;
    plug(spec);
    auto run = tool({"-d", "0x2110", "-w", writeFile({headerLine(), rowLine(0, 1, rowData(4, 1))})});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr("-> start programming...\n *** detected device does not match the desired device ***\n"));
}

TEST_F(BootFlashToolTest, ExitCodesWithoutADeviceOrAFile)
{
    const std::string file = writeFile({headerLine(), rowLine(0, 1, rowData(4, 1))});
    const std::string headerOnly = folder / "header.cyacd";
    dfutool::testing::writeText(headerOnly, headerLine() + "\n");
    const std::string cut = folder / "cut.cyacd";
    const std::string row = rowLine(0, 1, rowData(4, 1));
    dfutool::testing::writeText(cut, headerLine() + "\n" + row.substr(0, row.size() - 2) + "\n");
    const std::string missing = folder / "missing.cyacd";
    const std::string noDevice = "No supported devices found.\n";
    const dfutool::testing::ExpectedRun cases[] = {
        {{"-l"}, 0, "\nNo supported devices found.\n\n", ""},  // every device there is
        {{"-d", "0x2110", "-l"}, 1, "\n\n", noDevice},         // the named device is not there
        {{"-d", "0x2110", "-w", file}, 1, "\n\n", noDevice},
        {{"-d", "0x2110", "-w", missing}, 1, "", "-> ERROR: failed to open '" + missing + "'. (No such file or directory)\n"},
        {{"-w", folder.path().string()}, 1, "", "-> ERROR: '" + folder.path().string() + "' is a folder.\n"},
        // A file that is no bootloadable, or ends early, is refused before any device.
        {{"-w", headerOnly}, 1, "", "-> ERROR: '" + headerOnly + "' holds no flash rows.\n"},
        {{"-w", cut}, 1, "", "-> ERROR: '" + cut + "' is no bootloadable file (line 2).\n"},
    };
    for (auto const& c : cases) {
        const auto run = tool(c.arguments);
        dfutool::testing::expectRun({run.exitCode, run.out, run.err}, c);
    }

    // The file is checked before any device is looked for or switched.
    auto& device = plug();
    const auto run = tool({"-d", "0x2110", "-w", missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(device.log().empty());
    EXPECT_FALSE(device.inBootloader());
}

TEST_F(BootFlashToolTest, ADeviceWithoutBootloaderFails)
{
    auto spec = bootloaderSpec();
    spec.switchValue = 0x0001;  // another guard: the device refuses the switch
    plug(spec);
    const auto run = tool({"-d", "0x2110", "-w", writeFile({headerLine(), rowLine(0, 1, rowData(4, 1))})});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr("-> switching to bootloader mode...\n-> FAILED!\n"));
}

TEST_F(BootFlashToolTest, UsageHelpAndNoDevice)
{
    auto run = tool({"-w"});
    EXPECT_EQ(run.exitCode, kUsageExit);
    EXPECT_THAT(run.out, HasSubstr("    VQ Cypress Bootloader Flasher\n    Version " + std::string(toolcli::projectVersion()) + "\n"));
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("Help:")));

    run = tool({"-help"});
    EXPECT_EQ(run.exitCode, kUsageExit);
    EXPECT_THAT(run.out, HasSubstr("     -device: select the device, Name can be\n                'pmx25'\n"));

    run = tool({"-l"});  // the default product is not on the bus
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "\nNo supported devices found.\n\n");
}

}  // namespace
}  // namespace bootflash::testing
