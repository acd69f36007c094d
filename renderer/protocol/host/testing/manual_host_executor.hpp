#pragma once

#include "protocol/host/host_executor.hpp"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

// A host executor for tests, on the test's own thread: posted jobs wait until
// run_pending, and the clock stands still until advance moves it.
namespace vq::odr::protocol::pmx::testing {

class manual_host_executor final : public host_executor {
public:
    void post(std::function<void()> job) override;
    bool running_in_this_thread() const override { return running_; }
    clock::time_point now() const override { return now_; }
    void wait_until(clock::time_point deadline, std::function<void(std::error_code)> expired) override;
    void cancel_wait() override;

    // Runs the queued jobs, and those that they queue, until none is left.
    // Returns how many ran.
    std::size_t run_pending();
    // Moves the clock forward in steps, running the timer whenever its
    // deadline is reached and the jobs queued on the way.
    void advance(clock::duration by);
    bool timer_armed() const { return timer_.has_value(); }
    // Ends the pending wait with `error`, as a failing clock would.
    void fail_wait(std::error_code error);

private:
    struct timer {
        clock::time_point deadline;
        std::function<void(std::error_code)> expired;
    };

    std::deque<std::function<void()>> jobs_;
    std::optional<timer> timer_;
    clock::time_point now_{};
    bool running_ = false;
};

}  // namespace vq::odr::protocol::pmx::testing
