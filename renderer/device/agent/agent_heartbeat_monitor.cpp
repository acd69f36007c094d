#include "device/agent/agent_heartbeat_monitor.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

AgentHeartbeatMonitor::AgentHeartbeatMonitor(boost::asio::io_context& loop, std::function<void()> timedOut,
                                             std::chrono::steady_clock::duration timeout)
    : timer_(loop), timedOut_(std::move(timedOut)), timeout_(timeout)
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
    timer_.expires_after(timeout_);
    timer_.async_wait([this, valid](const boost::system::error_code& error) {
        if (error || !*valid) {
            return;
        }
        spdlog::info("AgentHeartbeatMonitor: heartbeat reply timed out. Agent probably died");
        armed_ = false;
        pendingValid_.reset();
        timedOut_();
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
    timer_.cancel();
}

}  // namespace vq::odr::renderer
