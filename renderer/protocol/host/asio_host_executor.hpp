/*
 * Declares a host_executor that hands jobs and deadlines to an io_context, with a single timer for
 * the waits.
 */
#pragma once

#include "protocol/host/host_executor.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

// The host executor on a Boost.Asio loop that the application runs.
namespace vq::odr::protocol::pmx {

class asio_host_executor final : public host_executor {
public:
    explicit asio_host_executor(boost::asio::io_context& loop);

    void post(std::function<void()> job) override;
    bool running_in_this_thread() const override;
    clock::time_point now() const override;
    void wait_until(clock::time_point deadline, std::function<void(std::error_code)> expired) override;
    void cancel_wait() override;

private:
    // Held by reference, not owned: the loop must outlive this object, whose timer is bound to it.
    boost::asio::io_context& loop_;
    boost::asio::steady_timer timer_;
};

}  // namespace vq::odr::protocol::pmx
