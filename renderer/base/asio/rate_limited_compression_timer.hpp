#pragma once

#include "base/asio/compression_timer_base.hpp"

namespace vq::asio {

// Like compression_timer, but a run is never scheduled sooner than
// `minimum_interval` after the previously scheduled one: the callback runs at
// the later of `delay` after the first notification of a burst and the last
// expiry plus `minimum_interval`.
class rate_limited_compression_timer : impl::compression_timer_base {
public:
    rate_limited_compression_timer(boost::asio::io_context& context, std::function<void()> callback,
                                   std::chrono::nanoseconds delay,
                                   std::chrono::nanoseconds minimum_interval);

    // Drops a pending run and forgets the last expiry, so the next
    // notification is not held back.
    void cancel() override;
    using compression_timer_base::notify;
    using compression_timer_base::set_delay;

private:
    void schedule() override;

    static constexpr boost::asio::steady_timer::time_point no_expiry{};

    std::chrono::nanoseconds minimum_interval_;
    // The expiry of the most recent arming; no_expiry after construction and cancel.
    boost::asio::steady_timer::time_point last_expiry_ = no_expiry;
};

}  // namespace vq::asio
