/*
 * Runs queued jobs and one timer on the calling thread, against a clock that moves only in
 * advance. Timer handlers are never called directly: expiry, cancellation and failure all go
 * through the job queue.
 */
#include "protocol/host/testing/manual_host_executor.hpp"

#include <algorithm>
#include <utility>

namespace vq::odr::protocol::pmx::testing {

void manual_host_executor::post(std::function<void()> job)
{
    jobs_.push_back(std::move(job));
}

void manual_host_executor::wait_until(clock::time_point deadline, std::function<void(std::error_code)> expired)
{
    cancel_wait();
    timer_ = timer{deadline, std::move(expired)};
}

void manual_host_executor::cancel_wait()
{
    if (timer_) {
        // As a real loop does: the cancelled handler still runs, later.
        post([expired = std::move(timer_->expired)] { expired(std::make_error_code(std::errc::operation_canceled)); });
        timer_.reset();
    }
}

void manual_host_executor::fail_wait(std::error_code error)
{
    if (timer_) {
        post([expired = std::move(timer_->expired), error] { expired(error); });
        timer_.reset();
    }
}

std::size_t manual_host_executor::run_pending()
{
    std::size_t count = 0;
    running_ = true;
    while (!jobs_.empty()) {
        // Taken off the queue before it runs, because a job may post more; those run in this same
        // loop and are counted too.
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        job();
        ++count;
    }
    running_ = false;
    return count;
}

void manual_host_executor::advance(clock::duration by)
{
    const clock::time_point end = now_ + by;
    // Jobs already queued run at the old time and may set or cancel the timer.
    run_pending();
    while (timer_ && timer_->deadline <= end) {
        // A deadline already past must not turn the clock back.
        now_ = std::max(now_, timer_->deadline);
        auto expired = std::move(timer_->expired);
        // Cleared first, so the handler can set a new wait: a 3 s repeat advanced by 10 s fires at
        // 3, 6 and 9.
        timer_.reset();
        post([expired = std::move(expired)] { expired({}); });
        run_pending();
    }
    now_ = end;
}

}  // namespace vq::odr::protocol::pmx::testing
