#pragma once

#include "base/asio/compression_timer_base.hpp"

namespace vq::asio {

// Runs the callback once, `delay` after the first notification of a burst;
// notifications while armed are absorbed by the pending run.
class compression_timer : impl::compression_timer_base {
public:
    compression_timer(boost::asio::io_context& context, std::function<void()> callback,
                      std::chrono::nanoseconds delay);

    using compression_timer_base::cancel;
    using compression_timer_base::notify;
    using compression_timer_base::set_delay;

private:
    void schedule() override;
};

}  // namespace vq::asio
