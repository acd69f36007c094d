#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace vq::asio {

// How a timer's notify reacts.
enum class notify_mode : int {
    // The timer's own rule decides when the callback runs (any unknown value acts so).
    timed = 0,
    // Drop a pending run and call the callback at once on the caller's thread.
    call_now = 1,
    // Drop a pending run and hand the callback to the context with execute
    // semantics: it runs at once on the context's thread, else it is queued there.
    execute_now = 2,
};

namespace impl {

// What the event timers share: a callback run on the context's thread, a
// steady timer, a delay and the armed flag. The flag is shared with the
// queued completions, so a completion that outlives a cancel, a newer arming
// or the timer itself finds it cleared and does nothing.
//
// A timer belongs to its context's thread: notify, cancel, set_delay and
// destruction are called there, and the callback always runs there.
class compression_timer_base {
public:
    compression_timer_base(const compression_timer_base&) = delete;
    compression_timer_base& operator=(const compression_timer_base&) = delete;

    void notify(notify_mode mode = notify_mode::timed);
    // Drops a pending run.
    virtual void cancel();
    // Applies from the next arming on; a pending wait keeps its expiry.
    void set_delay(std::chrono::nanoseconds delay) { delay_ = delay; }

protected:
    using armed_flag = std::shared_ptr<std::atomic<bool>>;

    // `callback` must not be empty.
    compression_timer_base(boost::asio::io_context& context, std::function<void()> callback,
                           std::chrono::nanoseconds delay);
    // Clears the flag before the steady timer goes, so no queued completion
    // calls back into the destroyed timer.
    virtual ~compression_timer_base();

    // The variant's rule for a timed notification.
    virtual void schedule() = 0;

    // Sets the expiry (cancelling a pending wait) and waits for it. With
    // `ignore_aborted` a cancelled wait leaves the flag alone (debounce).
    void arm(boost::asio::steady_timer::time_point expiry, bool ignore_aborted);

    std::chrono::nanoseconds delay() const { return delay_; }
    bool armed() const { return armed_->load(); }
    void set_armed() { armed_->store(true); }
    void replace_flag() { armed_ = std::make_shared<std::atomic<bool>>(true); }

private:
    std::function<void()> callback_;
    boost::asio::steady_timer timer_;
    std::chrono::nanoseconds delay_;
    armed_flag armed_;
};

}  // namespace impl
}  // namespace vq::asio
