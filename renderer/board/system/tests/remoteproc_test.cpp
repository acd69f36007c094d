/*
 * Checks the bytes that reach the remoteproc state file and the log lines for a missing file and a
 * refused write, using a file below the test board's root.
 */
#include "board/system/remoteproc.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

constexpr const char* state_file = "/sys/class/remoteproc/remoteproc0/state";

class Remoteproc : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        // The code under test opens the file without O_CREAT, so it has to exist beforehand.
        board().write_board_file(state_file, "");
    }

    std::string state() const
    {
        std::ifstream in(os::board_path(state_file), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    vq::testing::log_capture log;
};

TEST_F(Remoteproc, WritesTheCommandsWithTheirZeroByte)
{
    using namespace std::string_literals;
    // Stop comes first on purpose of the comparison: the file is not truncated on opening, and the
    // 6 bytes of "start" cover the 5 of "stop". The other way round, a byte would be left over.
    stop_coprocessor();
    EXPECT_EQ(state(), "stop\0"s);
    start_coprocessor();
    EXPECT_EQ(state(), "start\0"s);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Remoteproc, MissingStateFileIsLogged)
{
    std::filesystem::remove(os::board_path(state_file));
    start_coprocessor();
    EXPECT_THAT(log.lines(), ElementsAre("error: write_sysfs failed: cannot open " + os::board_path(state_file)));
}

TEST_F(Remoteproc, RefusedWriteIsCritical)
{
    // Opening still succeeds, so the failure is logged as critical and not as an error.
    board().calls().fail("write", EINVAL);
    stop_coprocessor();
    EXPECT_THAT(log.lines(), ElementsAre("critical: write_sysfs failed: (" + os::board_path(state_file) + ")stop"));
}

}  // namespace
}  // namespace vq::stm32mp1
