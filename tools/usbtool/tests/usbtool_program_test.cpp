// VQUSBTool's command line, device selection and raw requests, run as a user
// runs it.

#include "usbtool_bus_fixture.hpp"
#include "toolcli/family_options.hpp"

#include <mutex>
#include <numeric>

namespace usbtool::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using VQ::Kestrel2::Testing::ControlReply;
using VQ::Kestrel2::Testing::ControlSetup;

std::string const kUsageLine = "    Usage: VQUSBTool -d[evice] <Name | USBID> [options]\n";

TEST_F(USBToolTest, AVendorReadPrintsTheRequestLineAndTheBytes)
{
    plug(keyboard());
    const auto run = tool({"-d", "0x2100", "-r", "V", "D", "0xB3", "0", "1", "4"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\n" + identity() + "\n"
                           "\nUSB Device Vendor Read 0xb3 wValue: 0x0000 wIndex: 0x0001\n"
                           " 0x73 0x74 0x33 0x32\n"
                           "\n");
}

TEST_F(USBToolTest, ReadDataGoToTheFileAsSentAndToTheConsoleInFull)
{
    auto spec = keyboard();
    spec.userDataDelivered = 20;
    plug(spec);
    const std::string path = folder / "out.txt";
    auto run = tool({"-r", "V", "D", "0x12", "0", "0", "32", "-o", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\nUSB Device Vendor Read 0x12 wValue: 0x0000 wIndex: 0x0000\n"
                                   " 0x00 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0a 0x0b 0x0c 0x0d 0x0e 0x0f\n"
                                   " 0x10 0x11 0x12 0x13 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00\n"
                                   "\n"));
    const Bytes file = dfutool::testing::readBytes(path);
    EXPECT_EQ(std::string(file.begin(), file.end()),
              "0x00 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0a 0x0b 0x0c 0x0d 0x0e 0x0f\n"
              "0x10 0x11 0x12 0x13 \n");

    run = tool({"-r", "V", "D", "0x12", "0", "0", "4", "-o", folder / "no-such-folder/out.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, HasSubstr("\nError writing data to file '" + (folder / "no-such-folder/out.txt") +
                                   "': No such file or directory\n"));
}

TEST_F(USBToolTest, ExitCodesWithoutADevice)
{
    const std::string noDevice = "\nNo supported devices found.\n\n";
    const std::string noDeviceNeeded = "No supported devices found.\n";  // on standard error
    const dfutool::testing::ExpectedRun cases[] = {
        {{}, 0, noDevice, ""},  // the identities of every device there is: complete
        {{"-i"}, 0, noDevice, ""},
        {{"-d", "pmxm3-49", "-i"}, 1, "\n\n", noDeviceNeeded},  // the named device is not there
        {{"-u"}, 1, "\n\n", noDeviceNeeded},
        {{"-t"}, 1, "\n\n", noDeviceNeeded},
        {{"-r", "V", "D", "0xB3", "0", "1", "4"}, 1, "\n\n", noDeviceNeeded},
        {{"-w", "V", "D", "0x13", "0", "32", "0"}, 1, "\n\n", noDeviceNeeded},
    };
    for (auto const& c : cases)
        dfutool::testing::expectRun(tool(c.arguments), c);
}

TEST_F(USBToolTest, AFailedRequestFailsTheRun)
{
    auto& device = plug(keyboard());
    device.device().stallRequests(0xC0, 0x12);
    const auto run = tool({"-r", "V", "D", "0x12", "0", "0", "4"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, HasSubstr("\nUSB Device Vendor Read 0x12 wValue: 0x0000 wIndex: 0x0000\nFAILED.\n"));
}

TEST_F(USBToolTest, ArgumentsOutsideTheLimitsPrintTheUsage)
{
    auto& device = plug(keyboard());
    const std::vector<std::string> cases[] = {
        {"-r", "V", "D", "0x12", "0", "0", "1025"},
        {"-w", "V", "D", "0x13", "0", "32", "2", "0x55"},  // a data byte missing
        {"-d", "0", "-r", "V", "D", "0xB3", "0", "1", "4"},
        {"-d", "0x0", "-t"},
    };
    for (auto const& arguments : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        const auto run = tool(arguments);
        EXPECT_EQ(run.status, 255);
        EXPECT_THAT(run.out, HasSubstr(kUsageLine));
        EXPECT_THAT(run.out, Not(HasSubstr("Help:")));
    }
    EXPECT_TRUE(device.device().controlRequests().empty());

    const auto help = tool({"-help"});
    EXPECT_EQ(help.status, 255);
    EXPECT_THAT(help.out, HasSubstr("\n    VQ USB Device / Driver Test Tool\n    Version " + std::string(toolcli::projectVersion()) + "\n\n" + kUsageLine));
    EXPECT_THAT(help.out, HasSubstr("    Help:\n\n     -device:   select the device, Name can be\n"));
    EXPECT_THAT(help.out, HasSubstr("                   'Plenara Tamsor K49 MK3', pmxm3-49\n"));
    EXPECT_THAT(help.out, HasSubstr("                   'Tamsor K32', pmx32, "));
}

TEST_F(USBToolTest, AStandardDeviceWriteIsSentAndTheReservedTypeRefused)
{
    auto& device = plug(keyboard());
    std::mutex mutex;
    std::vector<ControlSetup> standardWrites;
    device.device().setControlObserver([&](ControlSetup const& setup, ControlReply const&) {
        std::lock_guard lock(mutex);
        if (setup.requestType == 0x00)
            standardWrites.push_back(setup);
    });

    // CLEAR_FEATURE (DEVICE_REMOTE_WAKEUP).
    auto run = tool({"-w", "S", "D", "1", "1", "0", "0"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\nUSB Device Standard Write 0x01 wValue: 0x0001 wIndex: 0x0000\nSUCCEEDED.\n"));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(standardWrites, (std::vector<ControlSetup>{{0x00, 1, 1, 0, 0}}));
    }

    run = tool({"-w", "C", "V", "1", "0", "0", "0"});
    EXPECT_EQ(run.status, 255);
    EXPECT_THAT(run.err, HasSubstr("reserved request type"));
    EXPECT_THAT(run.out, HasSubstr(kUsageLine));
    EXPECT_TRUE(device.device().controlRequests().empty());
}

TEST_F(USBToolTest, DataFilesWithComments)
{
    auto& device = plug(keyboard());
    const std::string good = folder / "good.txt";
    dfutool::testing::writeText(good, "#calibration\n0x11 #0x22 0x33\n-- 0x44\n");
    auto run = tool({"-d", "pmxm3-49", "-w", "V", "D", "0x13", "0", "32", good});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("Writing 3 data bytes read from file '" + good + "'\n"));
    EXPECT_THAT(run.out, HasSubstr("\nUSB Device Vendor Write 0x13 wValue: 0x0000 wIndex: 0x0020\nSUCCEEDED.\n"));
    const Bytes data = device.deviceData();
    EXPECT_EQ(Bytes(data.begin() + 32, data.begin() + 36), (Bytes{0x11, 0x33, 0x44, 0xA0 + 35}));

    const std::string bad = folder / "bad.txt";
    dfutool::testing::writeText(bad, "0x11 # comment 0x22\n");
    run = tool({"-w", "V", "D", "0x13", "0", "32", bad});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("***Error reading data from file '" + bad + "'***\n"));
    EXPECT_EQ(device.device().controlRequests().size(), 1u);  // only the first run's write
}

TEST_F(USBToolTest, WhichDevicesAreHandled)
{
    plug(keyboard("A-1"));
    plug(keyboard("B-2"));
    plug(keyboard("C-3", 0x0999));  // a product the device table does not know

    auto run = tool({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr(identity("A-1")));
    EXPECT_THAT(run.out, HasSubstr(identity("B-2")));
    EXPECT_THAT(run.out, Not(HasSubstr("C-3")));

    run = tool({"-s", "B-2"});
    EXPECT_EQ(run.out, "\n" + identity("B-2") + "\n\n");

    // With -d a product the table does not know is looked for by its id.
    run = tool({"-d", "0x0999"});
    EXPECT_THAT(run.out, HasSubstr("C-3\n"));

    run = tool({"-s", "D-4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\nNo supported devices found.\n\n");
}

}  // namespace
}  // namespace usbtool::testing
