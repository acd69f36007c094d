/*
 * Turns a notification into a direct callback, a dispatched one, or the variant's schedule, which
 * is expected to wait through arm. A completion runs the callback only if it is the one that takes
 * the shared flag from true to false.
 */
#include "base/asio/compression_timer_base.hpp"

#include <boost/asio/error.hpp>
#include <boost/asio/dispatch.hpp>

#include <cassert>
#include <utility>

namespace vq::asio::impl {

compression_timer_base::compression_timer_base(boost::asio::io_context& context,
                                               std::function<void()> callback,
                                               std::chrono::nanoseconds delay)
    : callback_(std::move(callback)),
      timer_(context),
      delay_(delay),
      armed_(std::make_shared<std::atomic<bool>>(false)) {
    assert(callback_);
}

compression_timer_base::~compression_timer_base() {
    armed_->store(false);
}

void compression_timer_base::notify(notify_mode mode) {
    switch (mode) {
    case notify_mode::call_now:
        // The call is virtual, so the rate-limited variant forgets its last expiry here too.
        cancel();
        callback_();
        break;
    case notify_mode::execute_now:
        cancel();
        // The queued job holds its own copy of the callback, so it needs nothing from the timer
        // later.
        boost::asio::dispatch(timer_.get_executor(), [callback = callback_] { callback(); });
        break;
    default:
        schedule();
        break;
    }
}

void compression_timer_base::cancel() {
    // Cancelling the steady timer can't recall a completion already queued as successful; the
    // cleared flag stops that one.
    armed_->store(false);
    timer_.cancel();
}

void compression_timer_base::arm(boost::asio::steady_timer::time_point expiry, bool ignore_aborted) {
    timer_.expires_at(expiry);
    timer_.async_wait([this, flag = armed_, ignore_aborted](const boost::system::error_code& error) {
        // Moving the expiry aborts the older wait; returning early leaves the flag set for the
        // newer one.
        if (ignore_aborted && error == boost::asio::error::operation_aborted)
            return;
        // The flag is cleared by cancel and by destruction, so a true flag
        // means this timer is still alive and still wants this run.
        if (flag->exchange(false) && !error)
            callback_();
    });
}

}  // namespace vq::asio::impl
