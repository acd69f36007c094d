/*
 * Runs small Lua scripts through the display tool and compares their output, the exit status and
 * the error text. Scripts expected to succeed go through runScript, which hands back what they
 * printed; failing ones are written first and started with -l, so that the status can be checked
 * as well.
 */
#include "display_tool_fixture.hpp"

#include <gmock/gmock.h>

namespace displaytool::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST_F(LuaScript, RequiresTheDefinitionsAndReadsTheirConstants)
{
    EXPECT_EQ(runScript("print(require('KestrelDefinitions'))\n"
                        "print(string.format('%06X %02X %X', MIDI.Roland, DisplayDataFormat.RGB_565_RLE,"
                        " Property.DisplayBacklight))\n"),
              "true\n410000 60 44697342\n");
}

TEST_F(LuaScript, ARuntimeErrorIsReportedWithItsTracebackAndFailsTheRun)
{
    writeScript("script.lua", "local function draw()\n  local x = nil\n  return x.width\nend\ndraw()\n");
    const auto result = run({"-l", "script.lua"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr("Error executing LUA script:\nscript.lua:3: attempt to index local 'x'"));
    EXPECT_THAT(result.out, HasSubstr("stack traceback:\n"));
    EXPECT_THAT(result.out, HasSubstr("in function 'draw'"));
}

TEST_F(LuaScript, AScriptThatDoesNotLoadGivesLuasMessageWithoutTraceback)
{
    writeScript("script.lua", "print('never'\n");
    const auto result = run({"-l", "script.lua"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, StartsWith("\nError executing LUA script:\nscript.lua:2: ')' expected"));
    EXPECT_THAT(result.out, Not(HasSubstr("traceback")));
    EXPECT_THAT(result.out, Not(HasSubstr("never")));
}

TEST_F(LuaScript, TimestampsWorkFromScripts)
{
    // 1 s 500 ns less 999999999 ns is 501 ns, so the subtraction has to borrow from the seconds.
    EXPECT_EQ(runScript("local d = Timestamp(1, 500) - Timestamp(0, 999999999)\n"
                        "print(d == Timestamp(0, 501), d:asString(6, 0), Timestamp(2, 0):asMilliSeconds())\n"
                        "local t0 = system.now() system.sleep(1) print(t0 < system.now())\n"),
              "true\t501 ns\t2000\ntrue\n");
}

}  // namespace
}  // namespace displaytool::testing
