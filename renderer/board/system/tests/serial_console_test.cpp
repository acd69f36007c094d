/*
 * Checks which systemctl commands are run for the two consoles and what is logged when systemctl
 * returns an error code or cannot be launched.
 */
#include "board/system/serial_console.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

class SerialConsole : public os::testing::board_test {
protected:
    vq::testing::log_capture log;
};

TEST_F(SerialConsole, StartsGettiesOnTheUartAndTheRpmsgTty)
{
    enable_serial_console();
    EXPECT_THAT(board().fake_program_calls(),
                ElementsAre("systemctl start serial-getty@ttySTM0", "systemctl start serial-getty@ttyRPMSG0"));
    // The joined text above does not show where arguments end; this checks that they are passed as
    // three separate strings.
    EXPECT_EQ(board().calls().calls("run").front().arguments,
              (std::vector<std::string>{"systemctl", "start", "serial-getty@ttySTM0"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SerialConsole, EachFailingConsoleIsLoggedInOrder)
{
    // The codes are used up in turn, 1 for the first console and 5 for the second. Two log lines
    // show that the first failure does not stop the second start.
    board().script_exit_codes("systemctl", {1, 5});
    enable_serial_console();
    EXPECT_THAT(log.lines(), ElementsAre("error: cannot start serial-getty@ttySTM0: systemctl returns 1",
                                         "error: cannot start serial-getty@ttyRPMSG0: systemctl returns 5"));
}

TEST_F(SerialConsole, SystemctlThatCannotStartIsLogged)
{
    // Takes the branch for exit code -1, whose message is made from errno.
    board().calls().fail("run", ENOENT);
    start_serial_getty("ttySTM0");
    EXPECT_THAT(log.lines(), ElementsAre("error: cannot start serial-getty@ttySTM0: No such file or directory"));
}

}  // namespace
}  // namespace vq::stm32mp1
