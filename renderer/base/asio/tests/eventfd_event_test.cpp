/*
 * Checks how notifications add up, how a full counter is reported, and that a wake-up crosses
 * threads. The first three tests never run their context and read the descriptor directly through
 * take_count; the last waits on a worker's loop and passes the count back through a promise.
 */
#include "base/asio/eventfd_event.hpp"
#include "base/asio/worker_thread.hpp"

#include <boost/asio/dispatch.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <future>
#include <system_error>

namespace {

using namespace std::chrono_literals;

// Reads (and thereby resets) the eventfd's counter; 0 when nothing is pending.
std::uint64_t take_count(vq::asio::eventfd_event& event) {
    std::uint64_t count = 0;
    // The descriptor is non-blocking, so reading a zero counter fails at once and yields 0 here.
    if (::read(event.descriptor().native_handle(), &count, sizeof count) != sizeof count)
        return 0;
    return count;
}

// Fills the counter to its maximum, so the next addition fails with EAGAIN.
void fill_counter(vq::asio::eventfd_event& event) {
    // This needs a counter at zero: with even 1 already in it, the write itself would exceed the
    // maximum and fail.
    const std::uint64_t almost_full = 0xfffffffffffffffe;
    ASSERT_EQ(::write(event.descriptor().native_handle(), &almost_full, sizeof almost_full),
              static_cast<ssize_t>(sizeof almost_full));
}

TEST(eventfd_event, notifications_add_up_in_the_counter) {
    boost::asio::io_context context;
    vq::asio::eventfd_event event(context);
    EXPECT_EQ(take_count(event), 0u);
    event.notify();
    boost::system::error_code error;
    event.try_notify(error);
    // One from notify plus one from try_notify makes 2; that read resets the counter, so the next
    // gives 0.
    EXPECT_EQ(take_count(event), 2u);
    EXPECT_EQ(take_count(event), 0u);
}

TEST(eventfd_event, successful_try_notify_leaves_the_error_as_it_was) {
    boost::asio::io_context context;
    vq::asio::eventfd_event event(context);
    // Starts with an unrelated error, so that a success which cleared it would show.
    auto error = boost::system::errc::make_error_code(boost::system::errc::timed_out);
    event.try_notify(error);
    EXPECT_EQ(error, boost::system::errc::timed_out);
    EXPECT_EQ(take_count(event), 1u);
}

TEST(eventfd_event, full_counter_makes_notify_throw_and_try_notify_report) {
    boost::asio::io_context context;
    vq::asio::eventfd_event event(context);
    fill_counter(event);

    try {
        event.notify();
        FAIL() << "notify on a full counter did not throw";
    } catch (const std::system_error& failure) {
        // Error codes compare by category as well as value, so this fixes both.
        EXPECT_EQ(failure.code(), std::error_code(EAGAIN, std::generic_category()));
    }

    boost::system::error_code error;
    event.try_notify(error);
    EXPECT_EQ(error, boost::system::error_code(EAGAIN, boost::system::generic_category()));
}

TEST(eventfd_event, notify_from_another_thread_wakes_the_worker_loop) {
    vq::asio::worker_thread worker;
    // Declared after the worker, the event is destroyed before the context it is bound to.
    vq::asio::eventfd_event event(worker.context());
    std::promise<std::uint64_t> woken;
    worker.start_thread(true);
    // The wait is started on the worker's own thread, as its owner would.
    boost::asio::dispatch(worker.context(), [&] {
        event.descriptor().async_wait(boost::asio::posix::stream_descriptor::wait_read,
                                      [&](const boost::system::error_code& error) {
                                          // A failed wait is passed on as 0, which the final check
                                          // for 1 rejects.
                                          woken.set_value(error ? 0 : take_count(event));
                                      });
    });
    // This may run before the wait begins; the counter then stays at 1 and the descriptor
    // readable, so the wake-up isn't lost.
    event.notify();
    auto count = woken.get_future();
    ASSERT_EQ(count.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(count.get(), 1u);
    worker.stop(true);
}

}  // namespace
