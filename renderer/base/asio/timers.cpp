#include "base/asio/compression_timer.hpp"
#include "base/asio/debounce_timer.hpp"
#include "base/asio/rate_limited_compression_timer.hpp"

#include <algorithm>
#include <utility>

namespace vq::asio {

namespace {
using timer_clock = boost::asio::steady_timer::clock_type;
}  // namespace

compression_timer::compression_timer(boost::asio::io_context& context, std::function<void()> callback,
                                     std::chrono::nanoseconds delay)
    : compression_timer_base(context, std::move(callback), delay) {}

void compression_timer::schedule() {
    if (armed())
        return;
    // Earlier waits keep the old (cleared) flag.
    replace_flag();
    arm(timer_clock::now() + delay(), false);
}

debounce_timer::debounce_timer(boost::asio::io_context& context, std::function<void()> callback,
                               std::chrono::nanoseconds delay)
    : compression_timer_base(context, std::move(callback), delay) {}

void debounce_timer::schedule() {
    // Re-arming cancels the pending wait; its aborted completion is ignored.
    set_armed();
    arm(timer_clock::now() + delay(), true);
}

rate_limited_compression_timer::rate_limited_compression_timer(boost::asio::io_context& context,
                                                               std::function<void()> callback,
                                                               std::chrono::nanoseconds delay,
                                                               std::chrono::nanoseconds minimum_interval)
    : compression_timer_base(context, std::move(callback), delay), minimum_interval_(minimum_interval) {}

void rate_limited_compression_timer::schedule() {
    if (armed())
        return;
    auto expiry = timer_clock::now() + delay();
    // The clock's epoch means no earlier run to keep a distance from; the
    // steady clock counts from boot, so an interval longer than the uptime
    // would otherwise hold back the very first run.
    if (last_expiry_ != no_expiry)
        expiry = std::max(expiry, last_expiry_ + minimum_interval_);
    last_expiry_ = expiry;
    replace_flag();
    arm(expiry, false);
}

void rate_limited_compression_timer::cancel() {
    compression_timer_base::cancel();
    last_expiry_ = no_expiry;
}

}  // namespace vq::asio
