/*
 * Turns one asio wait into one of two callbacks: expiry runs expired, any error but a cancellation
 * runs failed.
 */
#include "device/agent/deadline_timer.hpp"

#include <boost/asio/error.hpp>

#include <utility>

namespace vq::odr::renderer {

// The timer's clock arithmetic saturates at the clock's end.
void steady_deadline_timer::start(duration after, std::function<void()> expired, failure_handler failed)
{
    // Setting a new expiry cancels a wait still pending, which then ends with operation_aborted
    // and stays silent.
    timer_.expires_after(after);
    timer_.async_wait([expired = std::move(expired), failed = std::move(failed)](const boost::system::error_code& error) {
        if (!error) {
            expired();
        } else if (error != boost::asio::error::operation_aborted) {
            failed(error.message());
        }
    });
}

}  // namespace vq::odr::renderer
