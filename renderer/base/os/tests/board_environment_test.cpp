#include "base/os/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/os/testing/board_environment.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <fstream>

namespace vq::os::testing {
namespace {

using ::testing::ElementsAre;

class BoardEnvironment : public board_test {};

TEST_F(BoardEnvironment, FixedPathsResolveBelowTheBoardRoot)
{
    EXPECT_EQ(board_path("/vq/registry"), board().root().string() + "/vq/registry");
    const auto file = board().write_board_file("/.lumeros-version", "3.1.0\n");
    std::ifstream in(board_path("/.lumeros-version"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "3.1.0");
    EXPECT_EQ(file.string(), board_path("/.lumeros-version"));
}

TEST_F(BoardEnvironment, MachineChangingCallsAreRecordedNotMade)
{
    EXPECT_EQ(sys().mount("/dev/mmcblk0p7", "/vq", "ext4", MS_NOATIME, nullptr), 0);
    EXPECT_EQ(sys().swapon("/dev/disk/by-label/swap1", 0), 0);
    timespec time{1700000000, 0};
    EXPECT_EQ(sys().clock_settime(CLOCK_REALTIME, &time), 0);
    EXPECT_EQ(sys().kill(1, 3), 0);

    const auto calls = board().calls().calls();
    ASSERT_EQ(calls.size(), 4U);
    EXPECT_EQ(calls[0], (recorded_call{"mount", {"/dev/mmcblk0p7", "/vq", "ext4", std::to_string(MS_NOATIME)}}));
    EXPECT_EQ(calls[1], (recorded_call{"swapon", {"/dev/disk/by-label/swap1", "0"}}));
    EXPECT_EQ(calls[2].name, "clock_settime");
    EXPECT_EQ(calls[3], (recorded_call{"kill", {"1", "3"}}));
}

TEST_F(BoardEnvironment, ScriptedFailuresSetErrnoForTheirCount)
{
    board().calls().fail("mount", EBUSY, 1);
    errno = 0;
    EXPECT_EQ(sys().mount("a", "b", "ext4", 0, nullptr), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(sys().mount("a", "b", "ext4", 0, nullptr), 0);
}

TEST_F(BoardEnvironment, FakeProgramsLogTheirArgumentsAndAnswerAsScripted)
{
    board().script_exit_codes("openocd", {1, 0});
    board().script_output("journalctl", "line one\n");

    EXPECT_EQ(sys().run({"openocd", "-f", "board.cfg"}).exit_code, 1);
    EXPECT_EQ(sys().run({"openocd", "-f", "board.cfg"}).exit_code, 0);
    const auto journal = sys().run({"journalctl", "-b"});
    EXPECT_EQ(journal.exit_code, 0);
    EXPECT_EQ(journal.output, "line one\n");
    EXPECT_EQ(sys().shell("systemctl reboot"), 0);

    EXPECT_THAT(board().fake_program_calls(),
                ElementsAre("openocd -f board.cfg", "openocd -f board.cfg", "journalctl -b", "systemctl reboot"));
    EXPECT_EQ(board().calls().calls("run").size(), 3U);
}

TEST_F(BoardEnvironment, EveryBoardProgramIsFaked)
{
    for (const auto& name : board_environment::fake_program_names()) {
        EXPECT_EQ(sys().run({name, "--probe"}).exit_code, 0) << name;
    }
    EXPECT_EQ(board().fake_program_calls().size(), board_environment::fake_program_names().size());
}

TEST_F(BoardEnvironment, StartsNoProcessUntilTheFakesAreInPlace)
{
    auto& environment = board();
    environment.calls().allow_processes(false);
    errno = 0;
    EXPECT_EQ(sys().run({"systemctl", "reboot"}).exit_code, -1);
    EXPECT_EQ(errno, ENOEXEC);
    EXPECT_EQ(sys().shell("systemctl reboot"), -1);
    environment.calls().allow_processes(true);
    EXPECT_TRUE(environment.fake_program_calls().empty());
}

TEST(RealSystemCalls, RunReturnsExitCodeAndOutput)
{
    auto& real = real_system_calls();
    const auto echoed = real.run({"sh", "-c", "printf 'hello'; exit 3"});
    EXPECT_EQ(echoed.exit_code, 3);
    EXPECT_EQ(echoed.output, "hello");
    EXPECT_EQ(real.run({"/nonexistent/program"}).exit_code, 127);
    EXPECT_EQ(real.run({}).exit_code, -1);
}

}  // namespace
}  // namespace vq::os::testing
