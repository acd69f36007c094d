/*
 * Drives a waiter on a loop that the test thread polls by hand, so handlers run only inside poll
 * and the counts between polls are exact. The tests cover delivered wake-ups, a read that fails,
 * and destruction while a read is pending, with the captured log showing which endings are
 * reported.
 */
#include "base/asio/event_with_continuous_waiter.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace vq::asio {
namespace {

// The descriptors of this process that are eventfds.
std::set<int> eventfds()
{
    std::set<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string() == "anon_inode:[eventfd]") {
            found.insert(std::stoi(entry.path().filename().string()));
        }
    }
    return found;
}

class counting_waiter final : public event_with_continuous_waiter<counting_waiter> {
public:
    explicit counting_waiter(boost::asio::io_context& context) : event_with_continuous_waiter(context, "counting_waiter")
    {
    }
    // Stops while the derived part is still whole; the base destructor's second call finds the
    // phase stopped and returns.
    ~counting_waiter() { stop_waiting(); }

    using event_with_continuous_waiter::notify;
    int wake_ups = 0;

private:
    // The base calls the private handle_wake_up through a cast to the derived type.
    friend class event_with_continuous_waiter<counting_waiter>;
    void handle_wake_up() { ++wake_ups; }
};

TEST(EventWithContinuousWaiter, EveryWakeUpRunsTheHandlerOnTheLoop)
{
    boost::asio::io_context loop;
    counting_waiter waiter(loop);
    waiter.notify();
    // The constructor only posted the first read and notify only raised the counter, so nothing
    // has run yet.
    EXPECT_EQ(waiter.wake_ups, 0);
    loop.poll();
    EXPECT_EQ(waiter.wake_ups, 1);
    waiter.notify();
    waiter.notify();
    loop.poll();
    EXPECT_EQ(waiter.wake_ups, 2);  // one read takes both
    loop.poll();
    EXPECT_EQ(waiter.wake_ups, 2);
}

TEST(EventWithContinuousWaiter, AFailedReadEndsTheWaitingWithOneErrorLine)
{
    vq::testing::log_capture log;
    boost::asio::io_context loop;
    // Without this, the loop's eventfd could first appear along with the waiter's, and the size
    // check below would see two new ones.
    boost::asio::posix::stream_descriptor{loop};  // the loop's own eventfd exists from here
    const auto before = eventfds();
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    {
        counting_waiter waiter(loop);
        const auto after = eventfds();
        ASSERT_EQ(after.size(), before.size() + 1);
        int ours = -1;
        for (const int fd : after) {
            if (!before.contains(fd)) {
                ours = fd;
            }
        }
        // The descriptor now names the write end of a pipe: reading it fails.
        ASSERT_EQ(::dup2(ends[1], ours), ours);

        loop.poll();
        // A second poll gives a wrongly restarted read the chance to fail and log again.
        loop.poll();
        EXPECT_EQ(waiter.wake_ups, 0);
    }
    ::close(ends[0]);
    ::close(ends[1]);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1U);
    // Searching backwards from position 0 can match only at the start, so the system's error text
    // after the prefix stays free.
    EXPECT_EQ(lines[0].rfind("error: counting_waiter: waiting for wake-ups ended: ", 0), 0U) << lines[0];
}

TEST(EventWithContinuousWaiter, StoppingWithAPendingReadIsQuietAndFinal)
{
    vq::testing::log_capture log;
    boost::asio::io_context loop;
    auto waiter = std::make_unique<counting_waiter>(loop);
    loop.poll();  // the read is pending
    waiter.reset();
    // The aborted read completes here, after the waiter is gone, using just the shared state it
    // holds.
    loop.poll();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace vq::asio
