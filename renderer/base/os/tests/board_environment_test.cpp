/*
 * Checks the test harness itself and the real process calls behind it. The BoardEnvironment tests
 * make their calls through sys() and then compare what the recorder and the log of the fake
 * programs have kept; their fixture clears both before each test, so exact counts hold. The
 * RealSystemCalls tests use plain TEST and call real_system_calls() directly, with the machine's
 * own sh, to pin down exit codes, signals, output limits and time limits.
 */
#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/os/testing/board_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <fstream>

namespace vq::os::testing {
namespace {

using ::testing::ElementsAre;

// Far more than these commands need; only a hanging one would reach it.
constexpr std::chrono::milliseconds limit = std::chrono::seconds(30);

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
    // Made for real, this would send signal 3 to process 1; the 0 comes from the recorder.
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
    // Cleared first, so that the EBUSY below can only come from the scripted call.
    errno = 0;
    EXPECT_EQ(sys().mount("a", "b", "ext4", 0, nullptr), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(sys().mount("a", "b", "ext4", 0, nullptr), 0);
}

TEST_F(BoardEnvironment, WithRecordsOffCallsAreMadeAndFailAsScriptedButNotKept)
{
    board().calls().keep_records(false);
    const auto path = board().write_board_file("/vq/record.txt", "");
    const int fd = sys().open(path.c_str(), O_WRONLY, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sys().write(fd, "ab", 2), 2);
    board().calls().fail("write", ENOSPC);
    errno = 0;
    // The scripted failure stops this write before it reaches the file, which is why only "ab" is
    // read back below.
    EXPECT_EQ(sys().write(fd, "c", 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(sys().close(fd), 0);
    EXPECT_THAT(board().calls().calls(), ::testing::IsEmpty());

    board().calls().keep_records(true);
    EXPECT_EQ(sys().kill(1, 3), 0);
    EXPECT_THAT(board().calls().calls(), ElementsAre(recorded_call{"kill", {"1", "3"}}));
    std::ifstream in(path);
    std::string written;
    std::getline(in, written);
    EXPECT_EQ(written, "ab");
}

TEST_F(BoardEnvironment, FakeProgramsLogTheirArgumentsAndAnswerAsScripted)
{
    // The first openocd run exits with 1 and the second with 0; journalctl has no scripted answer
    // and so exits with 0.
    board().script_exit_codes("openocd", {1, 0});
    board().script_output("journalctl", "line one\n");

    EXPECT_EQ(sys().run({"openocd", "-f", "board.cfg"}, limit).exit_code, 1);
    EXPECT_EQ(sys().run({"openocd", "-f", "board.cfg"}, limit).exit_code, 0);
    const auto journal = sys().run({"journalctl", "-b"}, limit, 1024);
    EXPECT_EQ(journal.exit_code, 0);
    EXPECT_EQ(journal.output, "line one\n");
    EXPECT_EQ(sys().shell("systemctl reboot", limit), 0);

    EXPECT_THAT(board().fake_program_calls(),
                ElementsAre("openocd -f board.cfg", "openocd -f board.cfg", "journalctl -b", "systemctl reboot"));
    // Four programs were logged but only three went through run(): systemctl was started by
    // shell(), which is recorded under its own name.
    EXPECT_EQ(board().calls().calls("run").size(), 3U);
}

TEST_F(BoardEnvironment, EveryBoardProgramIsFaked)
{
    for (const auto& name : board_environment::fake_program_names()) {
        EXPECT_EQ(sys().run({name, "--probe"}, limit).exit_code, 0) << name;
    }
    // A fake logs one line per run, so equal sizes mean that no name reached some other program.
    EXPECT_EQ(board().fake_program_calls().size(), board_environment::fake_program_names().size());
}

TEST_F(BoardEnvironment, StartsNoProcessUntilTheFakesAreInPlace)
{
    auto& environment = board();
    environment.calls().allow_processes(false);
    errno = 0;
    EXPECT_EQ(sys().run({"systemctl", "reboot"}, limit).exit_code, -1);
    EXPECT_EQ(errno, ENOEXEC);
    EXPECT_EQ(sys().shell("systemctl reboot", limit), -1);
    environment.calls().allow_processes(true);
    // The fakes are installed the whole time, so an empty log shows that the switch alone kept the
    // programs from starting.
    EXPECT_TRUE(environment.fake_program_calls().empty());
}

TEST_F(BoardEnvironment, ProgramsRunByAbsolutePathAreFakedBelowTheBoardRoot)
{
    for (const auto& path : board_environment::fake_program_paths()) {
        EXPECT_EQ(sys().run({board_path(path), "--probe"}, limit).exit_code, 0) << path;
    }
    board().script_answers("openocd", {"signal 9"});
    // The script logs before it acts on its answer, so the killed run is in the log too, without
    // arguments.
    const auto killed = sys().run({board_path("/usr/bin/openocd")}, limit);
    EXPECT_EQ(killed.signal, 9);
    EXPECT_EQ(killed.exit_code, -1);
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("openocd --probe", "vq-update-fip --probe",
                                                          "vq-pmx-mk3-self-tests --probe", "openocd"));
}

TEST(RealSystemCalls, RunReturnsExitCodeSignalAndOutput)
{
    auto& real = real_system_calls();
    const auto echoed = real.run({"sh", "-c", "printf 'hello'; exit 3"}, limit, 1024);
    EXPECT_EQ(echoed.exit_code, 3);
    EXPECT_EQ(echoed.output, "hello");
    EXPECT_FALSE(echoed.timed_out);
    const auto killed = real.run({"sh", "-c", "kill -15 $$"}, limit);
    EXPECT_EQ(killed.exit_code, -1);
    EXPECT_EQ(killed.signal, 15);
    EXPECT_EQ(real.run({"/nonexistent/program"}, limit).exit_code, 127);
    EXPECT_EQ(real.run({}, limit).exit_code, -1);
    // shell() returns the wait status, which holds the exit code in its second-lowest byte: 2 << 8
    // is 512.
    EXPECT_EQ(real.shell("exit 2", limit), 2 << 8);
}

TEST(RealSystemCalls, OutputIsKeptOnlyUpToItsLimitAndOtherwiseGoesToDevNull)
{
    auto& real = real_system_calls();
    const auto capped = real.run({"sh", "-c", "head -c 10000000 /dev/zero; printf 'end'"}, limit, 100);
    EXPECT_EQ(capped.exit_code, 0);
    // The tail of the output is kept: of 10000000 zeros and the 3 bytes of "end", the last 100
    // bytes are 97 zeros and "end".
    EXPECT_EQ(capped.output, std::string(97, '\0') + "end");
    EXPECT_EQ(capped.output_dropped, 10000003U - 100U);

    // Inside the command substitution $$ is still the outer shell's id, so the link read is that
    // of the started program's own standard output.
    EXPECT_EQ(real.run({"sh", "-c", "test \"$(readlink /proc/$$/fd/1)\" = /dev/null"}, limit).exit_code, 0);
    const auto discarded = real.run({"sh", "-c", "printf 'unread'"}, limit);
    EXPECT_EQ(discarded.output, "");
    EXPECT_EQ(discarded.output_dropped, 0U);
}

TEST(RealSystemCalls, AChildThatOutlivesItsTimeLimitIsKilledWithWhatItStarted)
{
    auto& real = real_system_calls();
    const auto start = std::chrono::steady_clock::now();
    const auto result =
        real.run({"sh", "-c", "printf 'started'; sleep 30 & sleep 30"}, std::chrono::milliseconds(200), 1024);
    EXPECT_TRUE(result.timed_out);
    EXPECT_EQ(result.exit_code, -1);
    EXPECT_EQ(result.output, "started");
    errno = 0;
    EXPECT_EQ(real.shell("sleep 30", std::chrono::milliseconds(100)), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    // The two limits add up to 0.3 s, while a single sleep left to finish would take 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(time_limit_text({"mkswap", "/dev/sda1"}, std::chrono::milliseconds(200)),
              "`mkswap /dev/sda1` did not finish within 0.2 s");
}

TEST(RealSystemCalls, AProgramLeftRunningByTheChildDoesNotHoldUpTheWait)
{
    const auto start = std::chrono::steady_clock::now();
    // The background sleep inherits standard output and holds it open for 5 s; returning in under
    // 4 s shows that run() does not wait for it to close.
    const auto result = real_system_calls().run({"sh", "-c", "sleep 5 2>/dev/null & printf 'done'"}, limit, 1024);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, "done");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

}  // namespace
}  // namespace vq::os::testing
