/*
 * Holds the Asio executor and the hand-driven one to the same behaviour by running one typed test
 * suite through the shared host_executor interface. Each side wraps its executor with a run() that
 * works off what is queued, so a test queues first, then runs, then checks. The heartbeat timer
 * tests use the manual executor alone, where the test decides when a wait fails and how far the
 * clock moves.
 */
#include "base/testing/log_capture.hpp"
#include "protocol/host/asio_host_executor.hpp"
#include "protocol/host/heartbeat_timer.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vq::odr::protocol::pmx {
namespace {

using namespace std::chrono_literals;

// The executor contract, on the real side and on the tests' stand-in.
struct asio_side {
    boost::asio::io_context loop;
    asio_host_executor executor{loop};
    // run() leaves the io_context stopped once it is out of work; without restart() a second run()
    // in the same test would return at once.
    void run() { loop.run(); loop.restart(); }
};

struct manual_side {
    testing::manual_host_executor executor;
    void run() { executor.run_pending(); }
};

template <typename Side>
class host_executor_contract : public ::testing::Test {
protected:
    Side side;
};

using sides = ::testing::Types<asio_side, manual_side>;
TYPED_TEST_SUITE(host_executor_contract, sides);

TYPED_TEST(host_executor_contract, runs_posted_jobs_on_its_loop_in_order)
{
    std::vector<int> ran;
    host_executor& executor = this->side.executor;
    EXPECT_FALSE(executor.running_in_this_thread());
    executor.post([&] {
        ran.push_back(1);
        EXPECT_TRUE(executor.running_in_this_thread());
    });
    executor.post([&] { ran.push_back(2); });
    this->side.run();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TYPED_TEST(host_executor_contract, a_passed_deadline_expires_and_a_cancelled_wait_reports_it)
{
    host_executor& executor = this->side.executor;
    std::vector<std::error_code> results;
    executor.wait_until(executor.now(), [&](std::error_code error) { results.push_back(error); });
    this->side.run();
    // The manual clock has to be advanced for a wait to end, here by zero since the deadline
    // equals now().
    if constexpr (std::is_same_v<TypeParam, manual_side>) {
        this->side.executor.advance(0s);
    }
    executor.wait_until(executor.now() + 1h, [&](std::error_code error) { results.push_back(error); });
    // A cancelled wait still calls its handler, and on the Asio side this spares run() the full
    // hour.
    executor.cancel_wait();
    this->side.run();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0]);
    EXPECT_EQ(results[1], std::errc::operation_canceled);
}

TEST(heartbeat_timer, a_failed_wait_is_logged_and_ends_the_heartbeat)
{
    testing::manual_host_executor executor;
    auto alive = std::make_shared<std::atomic<bool>>(true);
    int beats = 0;
    heartbeat_timer timer(executor, alive, [&] { ++beats; });
    timer.arm();
    vq::testing::log_capture log;
    // An aborted connection ends the heartbeat silently, while the io_error below ends it with a
    // warning.
    executor.fail_wait(std::make_error_code(std::errc::connection_aborted));
    executor.run_pending();
    EXPECT_FALSE(timer.armed());
    EXPECT_TRUE(log.lines().empty());

    timer.arm();
    executor.fail_wait(std::make_error_code(std::errc::io_error));
    executor.run_pending();
    EXPECT_TRUE(log.contains("warning: heartbeat timer error: "));
    executor.advance(1min);
    EXPECT_EQ(beats, 0);
}

TEST(heartbeat_timer, the_deadline_saturates_at_the_end_of_the_clock)
{
    testing::manual_host_executor executor;
    // One second before the largest time_point, so adding a longer interval to now() would
    // overflow.
    executor.advance(host_executor::clock::time_point::max() - host_executor::clock::time_point() - 1s);
    auto alive = std::make_shared<std::atomic<bool>>(true);
    int beats = 0;
    heartbeat_timer timer(executor, alive, [&] { ++beats; });
    timer.arm();
    // Still a millisecond short of the end: a wrapped deadline would have fired by now.
    executor.advance(999ms);
    EXPECT_EQ(beats, 0);
    EXPECT_TRUE(timer.armed());
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
