#include "base/asio/compression_timer.hpp"
#include "base/asio/debounce_timer.hpp"
#include "base/asio/rate_limited_compression_timer.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The loop runs on the test thread, and only when a test runs it: while it is
// paused no wait can complete, so a burst of notifications made between runs
// is seen exactly as planned however loaded the machine is. Times are checked
// as lower bounds; upper bounds are checked by ordering against a probe timer
// in the same timer queue, which completes in expiry order.
namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;
using vq::asio::notify_mode;

class timer_test : public ::testing::Test {
protected:
    // Runs the loop until `count` callbacks were made (or 10 s passed).
    void run_until_calls(std::size_t count) {
        const auto deadline = steady::now() + 10s;
        while (calls.size() < count && steady::now() < deadline) {
            context.restart();
            if (context.run_one_until(deadline) == 0 && context.stopped())
                break;  // out of work: nothing more can call back
        }
    }

    // Runs the loop for `duration`, or until it is out of work.
    void run_for(steady::duration duration) {
        context.restart();
        context.run_for(duration);
    }

    // A timer in the same queue that logs "probe" when it expires.
    void probe_at(steady::time_point expiry) {
        probe.expires_at(expiry);
        probe.async_wait([this](const boost::system::error_code& error) {
            if (!error)
                log.push_back("probe");
        });
    }

    // Notifies at `offset` after `start` (or at once when that has passed)
    // and returns when the notification was made.
    template <typename Timer>
    steady::time_point notify_at(Timer& timer, steady::time_point start, steady::duration offset) {
        std::this_thread::sleep_until(start + offset);
        const auto now = steady::now();
        timer.notify();
        return now;
    }

    boost::asio::io_context context{1};
    std::vector<steady::time_point> calls;
    std::vector<std::string> log;
    std::function<void()> record = [this] {
        calls.push_back(steady::now());
        log.push_back("call");
    };
    boost::asio::steady_timer probe{context};
};

TEST_F(timer_test, compression_runs_once_after_the_first_notification_of_a_burst) {
    vq::asio::compression_timer timer(context, record, 10ms);
    const auto start = steady::now();
    timer.notify();
    const auto first_done = steady::now();
    notify_at(timer, start, 2ms);
    const auto last = notify_at(timer, start, 9ms);
    // Between the run due 10 ms after the first notification and one due
    // 10 ms after the last (what re-arming would give).
    probe_at(first_done + 10ms + (last - first_done) / 2);

    run_until_calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GE(calls[0] - start, 10ms);
    run_until_calls(2);  // lets the probe expire
    EXPECT_EQ(log, (std::vector<std::string>{"call", "probe"}));

    // The next notification after the run arms again.
    const auto again = notify_at(timer, start, 11ms);
    run_until_calls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_GE(calls[1] - again, 10ms);
    run_for(30ms);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(timer_test, debounce_runs_once_after_the_last_notification_of_a_burst) {
    vq::asio::debounce_timer timer(context, record, 10ms);
    const auto start = steady::now();
    timer.notify();
    notify_at(timer, start, 5ms);
    const auto last = notify_at(timer, start, 12ms);

    run_until_calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GE(calls[0] - last, 10ms);  // about 22 ms after the first
    run_for(30ms);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(timer_test, rate_limited_holds_the_next_run_back_by_the_minimum_interval) {
    vq::asio::rate_limited_compression_timer timer(context, record, 300us, 10ms);
    const auto start = steady::now();
    timer.notify();
    const auto first_done = steady::now();
    probe_at(first_done + 5ms);
    run_until_calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GE(calls[0] - start, 300us);
    run_until_calls(2);
    EXPECT_EQ(log, (std::vector<std::string>{"call", "probe"})) << "first run was held back";

    notify_at(timer, start, 1ms);
    timer.notify();  // absorbed by the pending run
    run_until_calls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_GE(calls[1] - start, 10300us);
    run_for(30ms);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(timer_test, rate_limited_cancel_forgets_the_last_run) {
    vq::asio::rate_limited_compression_timer timer(context, record, 300us, 1h);
    timer.notify();  // the first run is not held back, however long the interval
    run_until_calls(1);
    ASSERT_EQ(calls.size(), 1u);

    timer.notify();  // an hour away
    run_for(20ms);
    EXPECT_EQ(calls.size(), 1u);

    timer.cancel();
    const auto renotified = steady::now();
    timer.notify();
    run_until_calls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_GE(calls[1] - renotified, 300us);
}

TEST_F(timer_test, new_delay_applies_from_the_next_arming_on) {
    vq::asio::compression_timer timer(context, record, 1h);
    timer.notify();
    timer.set_delay(1ms);
    run_for(20ms);
    EXPECT_TRUE(calls.empty()) << "pending wait must keep its expiry";

    timer.cancel();
    timer.notify();
    run_until_calls(1);
    EXPECT_EQ(calls.size(), 1u);
}

// The behaviour all three variants share.
struct make_compression {
    using type = vq::asio::compression_timer;
    static std::unique_ptr<type> make(boost::asio::io_context& c, std::function<void()> f,
                                      std::chrono::nanoseconds delay) {
        return std::make_unique<type>(c, std::move(f), delay);
    }
};
struct make_debounce {
    using type = vq::asio::debounce_timer;
    static std::unique_ptr<type> make(boost::asio::io_context& c, std::function<void()> f,
                                      std::chrono::nanoseconds delay) {
        return std::make_unique<type>(c, std::move(f), delay);
    }
};
struct make_rate_limited {
    using type = vq::asio::rate_limited_compression_timer;
    static std::unique_ptr<type> make(boost::asio::io_context& c, std::function<void()> f,
                                      std::chrono::nanoseconds delay) {
        return std::make_unique<type>(c, std::move(f), delay, 1ms);
    }
};

template <typename Maker>
class every_timer : public timer_test {
protected:
    std::unique_ptr<typename Maker::type> make(std::chrono::nanoseconds delay) {
        return Maker::make(context, record, delay);
    }
};

using timer_makers = ::testing::Types<make_compression, make_debounce, make_rate_limited>;
TYPED_TEST_SUITE(every_timer, timer_makers);

TYPED_TEST(every_timer, destroying_an_armed_timer_never_calls_back) {
    auto timer = this->make(2ms);
    timer->notify();
    timer.reset();
    this->run_for(30ms);
    EXPECT_TRUE(this->calls.empty());
}

TYPED_TEST(every_timer, destroying_a_timer_whose_wait_has_completed_never_calls_back) {
    auto timer = this->make(1ms);
    timer->notify();
    std::this_thread::sleep_for(5ms);
    // The reactor queues the expired wait's completion behind this job.
    boost::asio::post(this->context, [&] { timer.reset(); });
    this->run_for(30ms);
    EXPECT_TRUE(this->calls.empty());
}

TYPED_TEST(every_timer, cancel_after_the_wait_completed_but_before_its_completion_ran) {
    auto timer = this->make(1ms);
    timer->notify();
    std::this_thread::sleep_for(5ms);
    // The reactor queues the expired wait's completion behind this job.
    boost::asio::post(this->context, [&] { timer->cancel(); });
    this->run_for(30ms);
    EXPECT_TRUE(this->calls.empty());

    timer->notify();  // idle again: the next notification arms
    this->run_until_calls(1);
    EXPECT_EQ(this->calls.size(), 1u);
}

TYPED_TEST(every_timer, call_now_runs_at_once_and_drops_the_pending_run) {
    auto timer = this->make(2ms);
    timer->notify();
    timer->notify(notify_mode::call_now);
    EXPECT_EQ(this->calls.size(), 1u);
    this->run_for(30ms);
    EXPECT_EQ(this->calls.size(), 1u);
}

TYPED_TEST(every_timer, execute_now_on_the_context_thread_runs_before_notify_returns) {
    auto timer = this->make(2ms);
    std::size_t calls_after_notify = 0;
    boost::asio::post(this->context, [&] {
        timer->notify();
        timer->notify(notify_mode::execute_now);
        calls_after_notify = this->calls.size();
    });
    this->context.poll();  // the posted job
    EXPECT_EQ(calls_after_notify, 1u);
    this->run_for(30ms);
    EXPECT_EQ(this->calls.size(), 1u);
}

TYPED_TEST(every_timer, execute_now_off_the_context_thread_queues_the_call) {
    auto timer = this->make(1h);
    timer->notify(notify_mode::execute_now);
    EXPECT_TRUE(this->calls.empty());
    this->run_until_calls(1);
    EXPECT_EQ(this->calls.size(), 1u);
}

TYPED_TEST(every_timer, unknown_mode_acts_as_timed) {
    auto timer = this->make(1ms);
    timer->notify(static_cast<notify_mode>(7));
    EXPECT_TRUE(this->calls.empty());
    this->run_until_calls(1);
    EXPECT_EQ(this->calls.size(), 1u);
}

}  // namespace
