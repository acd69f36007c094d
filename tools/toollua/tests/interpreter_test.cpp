#include "toollua/interpreter.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <pthread.h>

namespace toollua {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

struct ScriptRun {
    bool ok;
    std::string out;
};

class ToolLuaInterpreter : public ::testing::Test {
protected:
    ToolLuaInterpreter() { openState(nullptr); }
    ~ToolLuaInterpreter() override { closeState(); }

    static ScriptRun run(std::string const& script)
    {
        ::testing::internal::CaptureStdout();
        const bool ok = runScriptString(script);
        return {ok, ::testing::internal::GetCapturedStdout()};
    }
};

TEST_F(ToolLuaInterpreter, RequireGivesTrueForTheBuiltInModuleAndLuasOwnErrorOtherwise)
{
    ScriptRun result = run("print(require('KestrelDefinitions'), CustomLoader.isPredefinedModule('x'))");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.out, "true\tfalse\n");
    EXPECT_EQ(run("print(KestrelDefinitions)").out, "nil\n");

    result = run("require('no_such_module_here')");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.out, StartsWith("Error executing LUA script:\n"));
    EXPECT_THAT(result.out, HasSubstr("module 'no_such_module_here' not found"));
}

TEST_F(ToolLuaInterpreter, ConstantTablesHoldTheDocumentedValues)
{
    const ScriptRun result = run(
        "print(string.format('%X %X %X %X %X %X %d %X', DisplayDataFormat.BRG_565, Property.PadSensivity,"
        " MIDI.Korg, MIDI.Ableton, MIDI.Varquist, ClientRole.Editor, LEDColor.White, MIDI.BonTempi))");
    char expected[64];
    std::snprintf(expected, sizeof expected, "21 50616453 420000 211D %X 4D696469 31 100000\n",
                  unsigned(VQ_MAKER_SYSEX_MANUFACTURER_ID));
    EXPECT_EQ(result.out, expected);
}

TEST_F(ToolLuaInterpreter, ARuntimeErrorIsReportedWithAStackTraceback)
{
    const ScriptRun result = run("local function inner()\n  error('broken here')\nend\ninner()\n");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.out, StartsWith("Error executing LUA script:\n"));
    EXPECT_THAT(result.out, HasSubstr(":2: broken here\nstack traceback:\n"));
    EXPECT_THAT(result.out, HasSubstr("in function 'inner'"));
}

TEST_F(ToolLuaInterpreter, AnErrorValueThatIsNoStringIsNotPrinted)
{
    const ScriptRun result = run("error({code = 1})");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.out, "");
}

TEST_F(ToolLuaInterpreter, AScriptFileThatCannotBeOpenedGivesLuasMessageWithoutTraceback)
{
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(runScriptFile("/nonexistent/script.lua"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error executing LUA script:\ncannot open /nonexistent/script.lua: No such file or directory\n");
}

TEST_F(ToolLuaInterpreter, AScriptFileRunsFromItsPath)
{
    const auto path = std::filesystem::temp_directory_path() / ("toollua-" + std::to_string(getpid()) + ".lua");
    std::ofstream(path) << "print('from file', 1 + 2)\n";
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(runScriptFile(path.string()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "from file\t3\n");
    std::filesystem::remove(path);
}

TEST_F(ToolLuaInterpreter, TimestampArithmeticComparisonsAndConversions)
{
    const ScriptRun result = run(
        "local d = Timestamp(1, 500) - Timestamp(0, 999999999)\n"
        "print(d == Timestamp(0, 501), Timestamp(2, 0):asMilliSeconds(), Timestamp(0, 1500):asMicroSeconds())\n"
        "print(Timestamp(727, 318000000):asString(1, 3), Timestamp(0, 50):asString(0, 0), Timestamp():asSeconds())\n"
        "local t = Timestamp() t:set(3, 0) print(t:asString(3, 2), (t + t):asSeconds(), Timestamp(1, 0) < t)\n"
        "local before = Timestamp.now() local after = system.now() print(before <= after, after < before)\n");
    EXPECT_TRUE(result.ok) << result.out;
    EXPECT_EQ(result.out,
              "true\t2000\t1.5\n"
              "00:12:07.318\t50 ns\t0\n"
              "3.00 s\t6\ttrue\n"
              "true\tfalse\n");
}

TEST_F(ToolLuaInterpreter, TimestampSumsWrapAroundInsteadOfOverflowing)
{
    const ScriptRun result = run("local big = Timestamp(4294967295, 999999999)\n"
                           "local sum = big + big + big + big + big\n"
                           "print(sum < big)\n");
    EXPECT_TRUE(result.ok) << result.out;
    EXPECT_EQ(result.out, "true\n");
}

TEST_F(ToolLuaInterpreter, NumberParametersTakeNumbersOnly)
{
    const ScriptRun result = run("system.sleep('5')");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.out, HasSubstr("No matching overload found, candidates:\nvoid sleep(unsigned int)"));
}

TEST(ToolLuaSystemSleep, SleepsOnThroughASignal)
{
    // A handler that does nothing, installed without SA_RESTART, so that the
    // signal interrupts the sleep.
    struct sigaction action {};
    action.sa_handler = [](int) {};
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    openState(nullptr);
    const pthread_t sleeper = pthread_self();
    std::thread signaller([sleeper] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pthread_kill(sleeper, SIGUSR1);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(runScriptString("system.sleep(0) system.sleep(120)"));
    const auto slept = std::chrono::steady_clock::now() - start;
    signaller.join();
    closeState();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_GE(slept, std::chrono::milliseconds(120));
}

}  // namespace
}  // namespace toollua
