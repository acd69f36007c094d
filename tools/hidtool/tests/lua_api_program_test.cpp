/*
 * Runs short Lua scripts through the tool's -l option and compares what they print with exact
 * texts. The test class plugs one keyboard for each test; runScript() writes the script to the
 * temporary folder, runs it and strips the tool's own line ends, so the tests see the script's
 * output alone. Tests that need more look at the finished run in last or at the reports the
 * emulated device has recorded.
 */
#include "hid_tool_fixture.hpp"

#include <gmock/gmock.h>

namespace hidtool::testing {
namespace {

using ::testing::HasSubstr;

// A script run by the tool against the 61-key keyboard, whose input report 5
// (not in its layout) carries a 7-byte payload.
class LuaAPI : public HIDToolTest {
protected:
    LuaAPI()
    {
        EmulatedHIDSpec spec = keyboard();
        // Byte 0 repeats the report id and is not part of the payload, so scripts see a size of 7.
        spec.inputReports[5] = {0x05, 9, 9, 9, 9, 9, 9, 9};
        device = &plug(spec);
    }

    // What the script printed: the run's output without the tool's empty
    // first line, the line that ends the (quiet) connection and the last line.
    std::string runScript(std::string const& text)
    {
        dfutool::testing::writeText(folder / "script.lua", text);
        last = tool({"-d", "pmxm3-61", "-l", folder / "script.lua"});
        EXPECT_EQ(last.status, 0);
        EXPECT_EQ(last.out.substr(0, 2), "\n\n");
        // Drops two characters in front and one at the end: from "\n\nhi\n\n" the script's "hi\n"
        // remains. The size test comes first because substr throws when it starts past the end,
        // and the unsigned subtraction would wrap on very short output.
        return last.out.size() < 3 ? "" : last.out.substr(2, last.out.size() - 3);
    }

    // Owned by the fixture's devices, so it stays valid for the whole test.
    EmulatedHIDDevice* device = nullptr;
    // The most recent run, kept so that a test can check standard error after runScript() has
    // returned the output.
    ToolRun last;
};

TEST_F(LuaAPI, DeviceProperties)
{
    // Numbers print in decimal: 8464 is 0x2110 and 291 is 0x0123. Lua's print puts a tab between
    // values.
    EXPECT_EQ(runScript("print(device.productID, device.serialNumber, device.firmwareVersion)\n"
                        "print(device.productName, device.vendorName)\n"),
              "8464\tHID-1\t291\nTamsor K61 MK3\tVarquist\n");
}

TEST_F(LuaAPI, ReportSizesFollowTheLayout)
{
    // Ids are cut to their low byte, so 0x180 means 0x80 and 0x1FF becomes 255. Sizes leave out
    // the id byte: report 1 has 40 bits and two 4-bit values, 5 + 1 = 6 bytes. An id without a
    // layout entry has size 0.
    EXPECT_EQ(runScript("print(device:getReportSize(0x180) == device:getReportSize(0x80), device:getReportSize(0x80))\n"
                        "print(device:getReportSize(1), device:getReportSize(0x82), device:getReportSize(0x99))\n"
                        "local r = device:createReport(0x1FF) print(r.ID, r.size)\n"
                        "r = device:createReport(0x81) print(r.ID, r.size)\n"),
              "true\t42\n6\t61\t0\n255\t64\n129\t30\n");
}

TEST_F(LuaAPI, ReportBytes)
{
    // Indices start at 0 with the first payload byte. The colour pattern is cut off where the
    // report ends, so the seventh byte is 1 again, and values keep their low 8 bits: 256 becomes 0
    // and 300 becomes 44.
    EXPECT_EQ(runScript("local r = device:getInputReport(5)\n"
                        "local function bytes() local t = {} for i = 0, r.size - 1 do t[#t + 1] = r:byte(i) end\n"
                        "  return r.ID .. ': ' .. table.concat(t, ' ') end\n"
                        "print(bytes())\n"
                        "r:fillRGB(1, 2, 3) print(bytes())\n"
                        "r:fill(256) print(bytes())\n"
                        "r:setByte(0, 7) r:setByte(6, 300) print(bytes())\n"),
              "5: 9 9 9 9 9 9 9\n5: 1 2 3 1 2 3 1\n5: 0 0 0 0 0 0 0\n5: 7 0 0 0 0 0 44\n");
}

TEST_F(LuaAPI, NothingIsReadOrWrittenPastTheReport)
{
    // An index of 2^40 is reported as the largest 32-bit value. Cut to its low 32 bits it would be
    // 0, a valid index, and the write would change the first byte. The last line shows that the
    // report is still usable after the errors.
    EXPECT_EQ(runScript("local r = device:getInputReport(5)\n"
                        "print(select(2, pcall(function() return r:byte(7) end)))\n"
                        "print(select(2, pcall(function() r:setByte(7, 1) end)))\n"
                        "print(select(2, pcall(function() r:setByte(2^40, 1) end)))\n"
                        "print(r:byte(6))\n"),
              "std::logic_error: 'payload index 7 is not below the report size 7'\n"
              "std::logic_error: 'payload index 7 is not below the report size 7'\n"
              "std::logic_error: 'payload index 4294967295 is not below the report size 7'\n"
              "9\n");
}

TEST_F(LuaAPI, RefusedReadsGiveNilSilently)
{
    // A report the device does not answer is an ordinary nil for the script, which goes on and
    // ends with status 0.
    EXPECT_EQ(runScript("print(device:getInputReport(0x42), device:getFeatureReport(0x42))\n"), "nil\tnil\n");
    EXPECT_THAT(last.err, Not(HasSubstr("Error getting")));
}

TEST_F(LuaAPI, SendsAndLEDs)
{
    EXPECT_EQ(runScript("local r = device:createReport(0x81) r:fill(5) device:sendOutputReport(r)\n"
                        "print(device:setLEDLevel(10), device:setLEDByte(10))\n"),
              "true\ttrue\n");
    EXPECT_EQ(last.err, "");  // quiet: successful sends print nothing
    const auto reports = device->outputReports();
    // One report comes from the script's own send and three from each LED call. The test stops
    // here on another count, since the lines below index up to 6.
    ASSERT_EQ(reports.size(), 7u);
    EXPECT_EQ(reports[0], Bytes({0x81, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                 5, 5, 5, 5}));
    // Both LED calls got the value 10 and must send the same three reports, in the same order.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(reports[i], reports[i + 3]);
    // The id byte and the 42 payload bytes of report 0x80.
    EXPECT_EQ(reports[1].size(), 43u);
    EXPECT_EQ(reports[1][1], 10);
}

TEST_F(LuaAPI, WrongCallsAndAssignmentsRaiseLuabindsErrors)
{
    // The string '1' is not converted to a number, and a call with a dot passes 1 where the device
    // belongs. These calls and the one without an id therefore match no overload.
    EXPECT_EQ(runScript("print(select(2, pcall(function() device:getInputReport('1') end)))\n"
                        "print(select(2, pcall(function() device:getInputReport() end)))\n"
                        "print(select(2, pcall(function() device.getInputReport(1) end)))\n"
                        "local r = device:createReport(1)\n"
                        "print(select(2, pcall(function() r.size = 5 end)))\n"
                        "print(select(2, pcall(function() device.productID = 5 end)))\n"),
              "No matching overload found, candidates:\nReport* getInputReport(Device&,unsigned char)\n"
              "No matching overload found, candidates:\nReport* getInputReport(Device&,unsigned char)\n"
              "No matching overload found, candidates:\nReport* getInputReport(Device&,unsigned char)\n"
              "property 'size' is read only\n"
              "property 'productID' is read only\n");
}

TEST_F(LuaAPI, TheOutputFileNeverBecomesTheScript)
{
    dfutool::testing::writeText(folder / "a.lua", "print('a runs')\n");
    dfutool::testing::writeText(folder / "b.txt", "print('b runs')\n");
    // Both files hold runnable scripts, so a mix-up of the two options would show in the output.
    const ToolRun run = tool({"-d", "pmxm3-61", "-l", folder / "a.lua", "-o", folder / "b.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n\na runs\n\n");
}

}  // namespace
}  // namespace hidtool::testing
