#pragma once

#include "base/asio/compression_timer_base.hpp"

namespace vq::asio {

// Runs the callback once, `delay` after the last notification of a burst:
// every notification pushes the expiry back.
class debounce_timer : impl::compression_timer_base {
public:
    debounce_timer(boost::asio::io_context& context, std::function<void()> callback,
                   std::chrono::nanoseconds delay);

    using compression_timer_base::cancel;
    using compression_timer_base::notify;
    using compression_timer_base::set_delay;

private:
    void schedule() override;
};

}  // namespace vq::asio
