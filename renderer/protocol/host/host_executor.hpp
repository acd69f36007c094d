#pragma once

#include <chrono>
#include <functional>
#include <system_error>

// Where the host endpoint runs its handlers and its heartbeat timer: one
// event loop with a steady clock. The real side runs a Boost.Asio loop
// (asio_host_executor); tests use a loop with a clock they move by hand
// (testing/manual_host_executor), so that no test waits for real time.
namespace vq::odr::protocol::pmx {

class host_executor {
public:
    using clock = std::chrono::steady_clock;

    virtual ~host_executor() = default;

    // Queues `job` on the loop; any thread.
    virtual void post(std::function<void()> job) = 0;
    // Whether the caller runs on the loop's thread.
    virtual bool running_in_this_thread() const = 0;
    // The loop's steady clock.
    virtual clock::time_point now() const = 0;

    // The loop's one timer, used from the loop's thread only. `expired` runs
    // on the loop once: with no error at `deadline`, or with
    // std::errc::operation_canceled when cancelled or replaced first.
    virtual void wait_until(clock::time_point deadline, std::function<void(std::error_code)> expired) = 0;
    virtual void cancel_wait() = 0;

protected:
    host_executor() = default;
};

}  // namespace vq::odr::protocol::pmx
