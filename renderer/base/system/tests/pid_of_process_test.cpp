#include "base/system/system.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace vq::system {
namespace {

// A child process that sleeps under a command name of our choice until the
// object goes away. Each test uses names of its own, since the tests of this
// program run in parallel.
class named_child {
public:
    explicit named_child(const std::string& name)
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::prctl(PR_SET_NAME, name.c_str());
            const char done = 1;
            [[maybe_unused]] const auto written = ::write(ready[1], &done, 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char done = 0;
        if (pid_ < 0 || ::read(ready[0], &done, 1) != 1) {
            ADD_FAILURE() << "cannot start the child process " << name;
        }
        ::close(ready[0]);
    }
    ~named_child()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    named_child(const named_child&) = delete;
    named_child& operator=(const named_child&) = delete;

    pid_t pid() const { return pid_; }
    std::string command_name() const
    {
        std::ifstream comm("/proc/" + std::to_string(pid_) + "/comm");
        std::string name;
        std::getline(comm, name);
        return name;
    }

private:
    pid_t pid_ = -1;
};

TEST(PidOfProcess, FindsTheSplashByItsName)
{
    named_child splash("psplash-drm");
    ASSERT_EQ(splash.command_name(), "psplash-drm");
    EXPECT_EQ(pid_of_process("psplash-drm"), splash.pid());
}

TEST(PidOfProcess, OnlyTheWholeNameMatches)
{
    named_child child("vq-pidtest-a");
    EXPECT_EQ(pid_of_process("vq-pidtest-a"), child.pid());
    EXPECT_EQ(pid_of_process("vq-pidtest-"), -1);    // shorter than the command name
    EXPECT_EQ(pid_of_process("vq-pidtest-ab"), -1);  // longer, though it begins with it
    EXPECT_EQ(pid_of_process("vq-pidtest-A"), -1);
    EXPECT_EQ(pid_of_process(""), -1);
}

TEST(PidOfProcess, LongNameMatchesItsTruncatedCommandName)
{
    named_child child("vq-pidtest-longname");  // the kernel keeps "vq-pidtest-long"
    ASSERT_EQ(child.command_name(), "vq-pidtest-long");
    EXPECT_EQ(pid_of_process("vq-pidtest-longname"), child.pid());
    EXPECT_EQ(pid_of_process("vq-pidtest-long"), child.pid());
    EXPECT_EQ(pid_of_process("vq-pidtest-lon"), -1);
}

TEST(PidOfProcess, CommandNameMayHoldParenthesesAndBlanks)
{
    named_child child("vq) x (y");
    EXPECT_EQ(pid_of_process("vq) x (y"), child.pid());
    EXPECT_EQ(pid_of_process("vq"), -1);
}

TEST(PidOfProcess, UnknownNameGivesMinusOne)
{
    EXPECT_EQ(pid_of_process("vq-no-such-proc"), -1);
}

}  // namespace
}  // namespace vq::system
