/*
 * Keeps at most one live deadline: arm gives each handler its own shared flag, and replacing,
 * disarming or destroying turns that flag false before the timer is cancelled. A handler that was
 * already queued then finds false and returns without touching the monitor, which may be gone.
 */
#include "device/agent/agent_heartbeat_monitor.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

AgentHeartbeatMonitor::AgentHeartbeatMonitor(std::unique_ptr<deadline_timer> timer, std::function<void()> timedOut)
    : timer_(std::move(timer)), timedOut_(std::move(timedOut))
{
}

AgentHeartbeatMonitor::~AgentHeartbeatMonitor()
{
    invalidatePending();
}

void AgentHeartbeatMonitor::arm()
{
    invalidatePending();
    armed_ = true;
    auto valid = std::make_shared<std::atomic<bool>>(true);
    pendingValid_ = valid;
    timer_->start(timeout, [this, valid] {
        if (!*valid) {
            return;
        }
        spdlog::info("AgentHeartbeatMonitor: heartbeat reply timed out. Agent probably died");
        // The state is cleared before the callback runs, so timedOut_ may arm the monitor again
        // and the new deadline is kept.
        armed_ = false;
        pendingValid_.reset();
        timedOut_();
    },
    [valid](std::string_view error) {
        // The monitor stays as it is: no timeout is declared.
        if (*valid) {
            spdlog::error("AgentHeartbeatMonitor timer error: {}", error);
        }
    });
}

void AgentHeartbeatMonitor::disarm()
{
    invalidatePending();
    armed_ = false;
}

void AgentHeartbeatMonitor::invalidatePending()
{
    if (pendingValid_) {
        *pendingValid_ = false;
        pendingValid_.reset();
    }
    timer_->cancel();
}

}  // namespace vq::odr::renderer
