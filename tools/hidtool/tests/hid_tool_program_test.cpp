/*
 * Runs the tool through the fixture's tool() and compares its exit status, standard output and
 * standard error with exact texts. A test first plugs the emulated devices it needs, and a test
 * that plugs none covers the bus without devices. Three statuses occur: 255 for a command line
 * that is refused or asks for help, 1 for an action that failed, 0 for success. Since the bus
 * lives in the test process, a test can also look at what the device received after the run has
 * ended.
 */
#include "hid_tool_fixture.hpp"
#include "toolcli/family_options.hpp"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

namespace hidtool::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The start of the -i output for keyboard(): an empty line, both ids as four lower-case hex
// digits, then vendor name, product name and serial number, one per line. The id line takes 16
// characters and a terminator, so 32 bytes hold it.
std::string identityHead()
{
    char ids[32];
    std::snprintf(ids, sizeof ids, "0x%04x - 0x%04x\n", VQ::Kestrel2::USBDeviceDB::vendorId, kK61);
    return std::string("\n") + ids + "Varquist\nTamsor K61 MK3\nHID-1\n";
}

TEST_F(HIDToolTest, UsageErrorsExitWith255)
{
    // In order: no arguments, a device without an action, a report id that does not fit in one
    // byte (256), an unknown test name, a write without data, and -h after another action. The
    // last one also gets the short usage without the help part.
    for (auto const& arguments : std::vector<std::vector<std::string>>{
             {}, {"-d", "pmxm3-61"}, {"-r", "256"}, {"-t", "nothing"}, {"-w", "0x81"}, {"-i", "-h"}}) {
        const ToolRun run = tool(arguments);
        EXPECT_EQ(run.status, 255) << arguments.size();
        EXPECT_THAT(run.out, HasSubstr("    Usage: VQHIDTool -d[evice] <Name | USBID> [options]\n"));
        EXPECT_THAT(run.out, Not(HasSubstr("    Help:")));
    }
    // With -h in front the full help is printed, although no device is called x. The status is 255
    // here as well.
    const ToolRun help = tool({"-h", "-d", "x"});
    EXPECT_EQ(help.status, 255);
    EXPECT_THAT(help.out, HasSubstr("\n    VQ HID Device / Driver Test Tool\n    Version " + std::string(toolcli::projectVersion()) + "\n\n"));
    EXPECT_THAT(help.out, HasSubstr("                   'Plenara Tamsor K61 MK3', pmxm3-61\n"));
}

TEST_F(HIDToolTest, InfoPrintsTheDeviceAndItsParsedLayout)
{
    plug(keyboard());
    const ToolRun run = tool({"-d", "pmxm3-61", "-i"});
    EXPECT_EQ(run.status, 0);
    // The revision line and the first two reports must follow the identity directly. The later
    // check looks just for the last report and the empty line behind it, so reports in between may
    // change without failing this test.
    EXPECT_THAT(run.out, StartsWith(identityHead() + "Firmware Rev. 0x0123, 1.2.3\n"
                                    "\nReport(I): ID(01) Size(1) Count(40) Size(4) Count(2) "
                                    "\nReport(I): ID(02) Size(1) Count(8) Size(16) Count(12) Size(1) Count(16) "));
    EXPECT_THAT(run.out, HasSubstr("\nReport(F): ID(F8) Size(16) Count(2) Size(8) Count(6) \n\n"));
}

TEST_F(HIDToolTest, FirmwareRevisionLines)
{
    // The high byte is printed as one decimal number and the two low digits separately: 0x1234
    // gives 0x12 = 18, then 3 and 4. When the high byte is 0, the whole value also appears in
    // decimal first, as 18 for 0x0012. A low digit above 9 becomes a question mark.
    const struct {
        std::uint16_t version;
        char const* line;
    } cases[] = {
        {0x0123, "Firmware Rev. 0x0123, 1.2.3\n"},
        {0x0012, "Firmware Rev. 18, 0x0012, 0.1.2\n"},
        {0x1234, "Firmware Rev. 0x1234, 18.3.4\n"},
        {0x00FF, "Firmware Rev. 255, 0x00ff, 0.?.?\n"},
    };
    for (auto const& c : cases) {
        EmulatedHIDSpec spec;
        spec.productId = 0x4242;  // no table row: no layout follows
        spec.version = c.version;
        // The four devices share one product id, so the serial number, here the version in decimal
        // (291 for 0x0123), is what lets -s select one of them.
        spec.serialNumber = std::to_string(c.version);
        plug(spec);
    }
    for (auto const& c : cases) {
        const std::string serial = std::to_string(c.version);
        const ToolRun run = tool({"-d", "0x4242", "-s", serial, "-i"});
        EXPECT_EQ(run.status, 0);
        std::string lines = serial;  // the serial number, the revision and the device's end
        lines.append("\n").append(c.line).append("\n");
        EXPECT_THAT(run.out, HasSubstr(lines)) << c.line;
    }
}

TEST_F(HIDToolTest, WriteSendsTheReportAsGiven)
{
    EmulatedHIDDevice& device = plug(keyboard());
    const ToolRun run = tool({"-d", "pmxm3-61", "-w", "0x81", "1", "2", "3"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Success.\n");
    // The first argument is the report id and becomes byte 0. The three data bytes are sent
    // without being padded to the size that the layout gives report 0x81.
    EXPECT_EQ(device.outputReports(), (std::vector<Bytes>{{0x81, 1, 2, 3}}));
}

TEST_F(HIDToolTest, ReadPrintsByTheLayoutAndWritesTheOutputFile)
{
    EmulatedHIDSpec spec = keyboard();
    // Byte 0 is the report id. In the payload 0x05 has bits 0 and 2 set, printed as 00 02 and
    // padded to three entries, and 0x21 holds two 4-bit values, low half first: 1 2.
    spec.inputReports[1] = {0x01, 0x05, 0, 0, 0, 0, 0x21};
    plug(spec);
    const std::string file = folder / "out.txt";
    const ToolRun run = tool({"-d", "pmxm3-61", "-r", "1", "-o", file});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\n(0x01) 00 02    1 2\n"));
    EXPECT_EQ(dfutool::testing::readBytes(file).empty(), false);

    // With -p the layout is ignored and the same six payload bytes appear in hex.
    const ToolRun plain = tool({"-d", "pmxm3-61", "-p", "-r", "1"});
    EXPECT_THAT(plain.out, HasSubstr("\n(0x01) 0x05 0x00 0x00 0x00 0x00 0x21\n"));

    // The device has no answer for report 0x20. The output file must not be created by a read that
    // failed.
    const std::string missing = folder / "missing.txt";
    const ToolRun refused = tool({"-d", "pmxm3-61", "-r", "0x20", "-o", missing});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, EndsWith("\nError getting input report.\n"));
    EXPECT_FALSE(std::filesystem::exists(missing));

    // The read itself works here, but the file cannot be opened in a folder that does not exist.
    // This message goes to standard output, unlike the one for a refused read.
    const std::string unwritable = folder / "no-such-folder/out.txt";
    const ToolRun unwritten = tool({"-d", "pmxm3-61", "-r", "1", "-o", unwritable});
    EXPECT_EQ(unwritten.status, 1);
    EXPECT_THAT(unwritten.out, HasSubstr("\nError writing data to file '" + unwritable + "': No such file or directory\n"));
}

TEST_F(HIDToolTest, ExitCodesWithoutADeviceOrAFile)
{
    // The script must exist, so that its case gets past reading the file and fails for want of a
    // device.
    const std::string script = folder / "script.lua";
    dfutool::testing::writeText(script, "print('hello')\n");
    const std::string missing = folder / "missing.lua";
    const std::string noDevice = "\nNo supported devices found.\n\n";
    // A failed action says so where errors go, too.
    const std::string failed = "No supported devices found.\n";
    const dfutool::testing::ExpectedRun cases[] = {
        {{"-i"}, 0, noDevice, ""},  // information about every device there is is complete
        {{"-d", "pmxm3-61", "-i"}, 1, noDevice, failed},  // the named device is not there
        {{"-r", "1"}, 1, noDevice, failed},
        {{"-w", "0x81", "1"}, 1, noDevice, failed},
        {{"-t", "basic"}, 1, noDevice, failed},
        {{"-m"}, 1, noDevice, failed},
        {{"-l", script}, 1, noDevice, failed},
        // A script that cannot be read fails before any device is looked for.
        {{"-l", missing}, 1, "", "-> ERROR: failed to open '" + missing + "'. (No such file or directory)\n"},
    };
    for (auto const& c : cases)
        dfutool::testing::expectRun(tool(c.arguments), c);
}

TEST_F(HIDToolTest, FailedSendsAndScriptsFailTheRun)
{
    EmulatedHIDDevice& device = plug(keyboard());
    const std::string script = folder / "script.lua";
    // The print before the error shows that the script ran and that its output is kept: 8464 is
    // 0x2110 in decimal.
    dfutool::testing::writeText(script, "print(device.productID)\nerror('stop')\n");
    ToolRun run = tool({"-d", "pmxm3-61", "-l", script});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, HasSubstr("8464\nError executing LUA script:\n"));

    // Set after the script's run, so that the stall affects the feature report alone.
    device.device().stallRequests(0x21, 0x09);  // SET_REPORT
    run = tool({"-d", "pmxm3-61", "-w", "feature", "0xD0", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, EndsWith("\nError sending feature report.\n"));
}

}  // namespace
}  // namespace hidtool::testing
