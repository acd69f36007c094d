#pragma once

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <thread>

namespace vq::odr::transport::testing {

// Runs `loop` on this thread until `done` holds or `timeout` has passed;
// returns whether `done` holds.
inline bool run_until(boost::asio::io_context& loop, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        loop.restart();
        if (loop.run_for(std::chrono::milliseconds(20)) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return true;
}

// Runs `loop` for `duration`, whatever happens.
inline void run_for(boost::asio::io_context& loop, std::chrono::milliseconds duration)
{
    run_until(loop, [] { return false; }, duration);
}

}  // namespace vq::odr::transport::testing
