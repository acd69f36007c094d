#include "board/rpmsg/read_failure_pacer.hpp"

#include <boost/asio/error.hpp>

#include <algorithm>

namespace vq::stm32mp1 {

read_failure_pacer::read_failure_pacer(boost::asio::io_context& context, std::chrono::milliseconds first)
    : timer_(context), first_(first)
{
}

bool read_failure_pacer::read_failed(const boost::system::error_code& error, std::function<void()> restart_read)
{
    ++failures_;
    if (error == boost::asio::error::bad_descriptor) {
        return failures_ == 1;
    }
    const unsigned doublings = std::min(failures_ - 1, 7U);
    timer_.expires_after(std::min(first_ * (1 << doublings), std::chrono::milliseconds(longest_pause)));
    // The timer belongs to the pacer's owner: a wait that completes after the
    // owner is gone completes as cancelled and touches nothing.
    timer_.async_wait([restart = std::move(restart_read)](const boost::system::error_code& wait_error) {
        if (!wait_error) {
            restart();
        }
    });
    return failures_ == 1;
}

}  // namespace vq::stm32mp1
