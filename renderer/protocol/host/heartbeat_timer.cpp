/*
 * Repeats a callback by re-arming a single executor wait after each beat. A generation number,
 * raised by both arm and cancel, lets late handlers of earlier waits recognise themselves and do
 * nothing.
 */
#include "protocol/host/heartbeat_timer.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::protocol::pmx {

heartbeat_timer::heartbeat_timer(host_executor& executor, std::shared_ptr<const std::atomic<bool>> alive,
                                 std::function<void()> beat)
    : executor_(executor), alive_(std::move(alive)), beat_(std::move(beat))
{
}

void heartbeat_timer::arm()
{
    cancel();
    const auto now = executor_.now();
    // Compared by subtraction, as now + period could overflow near the clock's end.
    const auto deadline = now > host_executor::clock::time_point::max() - period ? host_executor::clock::time_point::max()
                                                                                  : now + period;
    // The first arm gives 1; arming again while that wait is pending cancels to 2 and takes 3, so
    // the handler holding 1 is ignored.
    const std::uint64_t generation = ++generation_;
    // The handler may run after this timer is gone: it looks at the shared
    // liveness flag before anything else.
    executor_.wait_until(deadline, [this, alive = alive_, generation](std::error_code error) {
        if (alive->load()) {
            expired(generation, error);
        }
    });
    armed_ = true;
}

void heartbeat_timer::cancel()
{
    if (armed_) {
        armed_ = false;
        // Raised before cancel_wait, so the cancelled handler is stale whenever it runs.
        ++generation_;
        executor_.cancel_wait();
    }
}

void heartbeat_timer::expired(std::uint64_t generation, std::error_code error)
{
    if (generation != generation_) {
        return;
    }
    armed_ = false;
    // A failed wait ends the heartbeat until arm is called again; cancellation and an aborted
    // connection end it without a warning.
    if (error) {
        if (error != std::errc::operation_canceled && error != std::errc::connection_aborted) {
            spdlog::warn("heartbeat timer error: {}", error.message());
        }
        return;
    }
    beat_();
    arm();
}

}  // namespace vq::odr::protocol::pmx
