/*
 * Checks kill_splash_screen once with no splash process and once with a real child process of that
 * name. Processes are looked up in the system's real process list, while kill is recorded and
 * answered by the test.
 */
#include "board/init/hardware_init.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/system/system.hpp"
#include "base/testing/log_capture.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

// POSIX leaves this declaration to the program; the child gets the test's own environment.
extern char** environ;

namespace vq::stm32mp1 {
namespace {

using os::testing::recorded_call;
using ::testing::ElementsAre;

class SplashScreen : public os::testing::board_test {
protected:
    vq::testing::log_capture log;
};

// Other test programs start processes named psplash-drm for a moment; wait
// until none is left before looking.
void wait_until_no_splash_runs()
{
    // Gives up after about 2 s (200 times 10 ms), so a lingering process fails the test instead of
    // hanging it.
    for (int attempt = 0; attempt < 200 && system::pid_of_process("psplash-drm") > 0; ++attempt) {
        ::usleep(10000);
    }
}

TEST_F(SplashScreen, NotRunningIsOnlyReported)
{
    wait_until_no_splash_runs();
    kill_splash_screen();
    EXPECT_THAT(log.lines(), ElementsAre("info: psplash-drm is not running, nothing to kill."));
    EXPECT_TRUE(board().calls().calls("kill").empty());
}

TEST_F(SplashScreen, RunningSplashIsAskedToQuitOnceAndAwaited)
{
    // A child process of ours named psplash-drm; the recorded kill ends it.
    const auto program = board().root() / "psplash-drm";
    // The copy gives the process the name that is searched for.
    std::filesystem::copy_file("/bin/sleep", program);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    // Waits for this very child, as the look-up could also find another test program's process.
    for (int attempt = 0; attempt < 5000 && system::pid_of_process("psplash-drm") != child; ++attempt) {
        ::usleep(1000);
    }
    board().calls().on_kill = [child](pid_t pid, int) {
        if (pid != child) {
            // Answers as the system does for a process that does not exist.
            errno = ESRCH;
            return -1;
        }
        ::kill(child, SIGKILL);
        // The child must be reaped: a zombie keeps its pid and could still be found by name, so
        // the wait for its end might not finish.
        int status = 0;
        ::waitpid(child, &status, 0);
        return 0;
    };

    kill_splash_screen();

    EXPECT_THAT(board().calls().calls("kill"),
                ElementsAre(recorded_call{"kill", {std::to_string(child), std::to_string(SIGQUIT)}}));
    EXPECT_EQ(system::pid_of_process("psplash-drm"), -1);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace vq::stm32mp1
