/*
 * Starts a timer with a length, a handler and a failure handler, lets time pass and checks which
 * handler ran. The typed tests put the same cases to the steady timer and the manual one through a
 * fixture whose pass() moves manual time and then polls the loop. The last two tests need a forced
 * failure or exact times, so they use the manual timer alone.
 */
#include "device/agent/deadline_timer.hpp"
#include "device/agent/testing/manual_deadline_timer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

// Both sides of the deadline: a passed deadline runs its handler on the loop,
// a cancelled or replaced one does not.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;

void ignore_failure(std::string_view /*error*/) {}

template <class Timer>
class DeadlineTimer : public ::testing::Test {
protected:
    // Lets `time` pass on the side under test; the steady side only gets
    // deadlines of no length, so nothing waits.
    void pass(deadline_timer::duration time)
    {
        // Decided at compile time, so the steady timer needs no advance().
        if constexpr (std::is_same_v<Timer, testing::manual_deadline_timer>) {
            timer.advance(time);
        }
        // A poll() that runs out of work leaves the loop stopped, and a stopped loop runs nothing
        // until restart().
        loop.restart();
        loop.poll();
    }

    boost::asio::io_context loop;
    Timer timer{loop};
    int expired = 0;
};

using Sides = ::testing::Types<steady_deadline_timer, testing::manual_deadline_timer>;
TYPED_TEST_SUITE(DeadlineTimer, Sides);

TYPED_TEST(DeadlineTimer, APassedDeadlineRunsItsHandlerOnce)
{
    this->timer.start(0s, [this] { ++this->expired; }, ignore_failure);
    this->pass(0s);
    this->pass(1s);
    EXPECT_EQ(this->expired, 1);
}

TYPED_TEST(DeadlineTimer, ACancelledOrReplacedDeadlineDoesNotRun)
{
    this->timer.start(0s, [this] { this->expired += 10; }, ignore_failure);
    this->timer.cancel();
    this->pass(0s);
    EXPECT_EQ(this->expired, 0);

    // The handlers add different amounts, so the count tells which ran: 1 for the replacement
    // alone, 11 for both.
    this->timer.start(0s, [this] { this->expired += 10; }, ignore_failure);
    this->timer.start(0s, [this] { ++this->expired; }, ignore_failure);
    this->pass(0s);
    EXPECT_EQ(this->expired, 1);
}

TYPED_TEST(DeadlineTimer, ADeadlinePastTheClocksEndDoesNotRun)
{
    this->timer.start(deadline_timer::duration::max(), [this] { ++this->expired; }, ignore_failure);
    this->pass(24h);
    // 24h plus half the maximum is still short of the maximum, so manual time does not reach the
    // deadline.
    this->pass(deadline_timer::duration::max() / 2);
    EXPECT_EQ(this->expired, 0);
}

TEST(ManualDeadlineTimer, AFailedWaitRunsItsFailureHandlerInstead)
{
    boost::asio::io_context loop;
    testing::manual_deadline_timer timer{loop};
    std::string failure;
    timer.start(10s, [&] { failure = "expired"; }, [&](std::string_view error) { failure = error; });
    timer.fail("Bad file descriptor");
    timer.advance(10s);
    loop.poll();
    EXPECT_EQ(failure, "Bad file descriptor");
}

TEST(ManualDeadlineTimer, RunsNothingBeforeItsTime)
{
    boost::asio::io_context loop;
    testing::manual_deadline_timer timer{loop};
    bool expired = false;
    timer.start(10s, [&] { expired = true; }, ignore_failure);
    // 9s stops one second short; the 1s below brings the time to exactly 10s, which already counts
    // as passed.
    timer.advance(9s);
    loop.poll();
    EXPECT_FALSE(expired);
    timer.advance(1s);
    loop.restart();
    loop.poll();
    EXPECT_TRUE(expired);
}

}  // namespace
}  // namespace vq::odr::renderer
