/*
 * Runs jobs and one timer on an io_context that the application runs; no job or callback fires
 * unless that loop is running.
 */
#include "protocol/host/asio_host_executor.hpp"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>

#include <utility>

namespace vq::odr::protocol::pmx {

asio_host_executor::asio_host_executor(boost::asio::io_context& loop) : loop_(loop), timer_(loop) {}

// asio::post never runs the job inside this call, even on the loop's own thread.
void asio_host_executor::post(std::function<void()> job)
{
    boost::asio::post(loop_, std::move(job));
}

bool asio_host_executor::running_in_this_thread() const
{
    return loop_.get_executor().running_in_this_thread();
}

host_executor::clock::time_point asio_host_executor::now() const
{
    return clock::now();
}

void asio_host_executor::wait_until(clock::time_point deadline, std::function<void(std::error_code)> expired)
{
    // Setting the deadline cancels a wait still pending, whose callback then gets
    // operation_canceled.
    timer_.expires_at(deadline);
    timer_.async_wait([expired = std::move(expired)](const boost::system::error_code& error) {
        // Converted once here: callers see only std::error_code.
        if (error == boost::asio::error::operation_aborted) {
            expired(std::make_error_code(std::errc::operation_canceled));
        } else if (error) {
            expired(std::error_code(error.value(), std::system_category()));
        } else {
            expired({});
        }
    });
}

// The callback still comes, later and through the loop; one already queued after expiry reports no
// error.
void asio_host_executor::cancel_wait()
{
    timer_.cancel();
}

}  // namespace vq::odr::protocol::pmx
