#include "base/system/system.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>

namespace vq::system {
namespace {

using ::testing::ElementsAre;

class Reboot : public os::testing::board_test {};

TEST_F(Reboot, AsksSystemdAndLogsNothingOnSuccess)
{
    testing::log_capture log;
    EXPECT_TRUE(reboot());
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(Reboot, LogsTheRawWaitStatusOfAFailedSystemctl)
{
    board().script_exit_codes("systemctl", {3});
    testing::log_capture log;
    EXPECT_FALSE(reboot());
    EXPECT_THAT(log.lines(), ElementsAre("error: `systemctl reboot` returned 768"));
}

TEST_F(Reboot, LogsWhenNoShellCanBeStarted)
{
    board().calls().fail("shell", EAGAIN);
    testing::log_capture log;
    EXPECT_FALSE(reboot());
    EXPECT_THAT(log.lines(), ElementsAre("error: `systemctl reboot` failed: Resource temporarily unavailable"));
    EXPECT_THAT(board().fake_program_calls(), ElementsAre());
}

TEST(CoarseMonotonicNow, FollowsTheMonotonicClock)
{
    timespec resolution{};
    ::clock_getres(CLOCK_MONOTONIC_COARSE, &resolution);
    const std::int64_t first = coarse_monotonic_now();
    timespec fine{};
    ::clock_gettime(CLOCK_MONOTONIC, &fine);
    const std::int64_t fine_ns = static_cast<std::int64_t>(fine.tv_sec) * 1'000'000'000 + fine.tv_nsec;
    const std::int64_t second = coarse_monotonic_now();

    EXPECT_LE(first, second);
    EXPECT_LE(first, fine_ns);
    // The coarse clock lags the fine one by at most a tick or so (generous).
    EXPECT_LT(fine_ns - first, 2 * resolution.tv_nsec + 1'000'000'000);
}

}  // namespace
}  // namespace vq::system
