#pragma once

#include "device/agent/deadline_timer.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// Supervises the agent's heartbeat: while armed, a deadline runs on the
// IntercoreIO thread's loop; each heartbeat re-arms it, and when it passes
// the agent counts as gone. Used on that loop's thread only.
namespace vq::odr::renderer {

class AgentHeartbeatMonitor {
public:
    // The agent sends a heartbeat every 8 seconds.
    static constexpr std::chrono::steady_clock::duration timeout = std::chrono::seconds(10);

    // `timedOut` runs on the timer's loop when a deadline passes; the monitor
    // is then unarmed. A failed wait is logged and changes nothing.
    AgentHeartbeatMonitor(std::unique_ptr<deadline_timer> timer, std::function<void()> timedOut);
    ~AgentHeartbeatMonitor();

    AgentHeartbeatMonitor(const AgentHeartbeatMonitor&) = delete;
    AgentHeartbeatMonitor& operator=(const AgentHeartbeatMonitor&) = delete;

    // Replaces a pending deadline by a new one.
    void arm();
    void disarm();
    bool armed() const { return armed_; }

private:
    // Makes a deadline whose handler may already be queued do nothing.
    void invalidatePending();

    const std::unique_ptr<deadline_timer> timer_;
    const std::function<void()> timedOut_;
    bool armed_ = false;
    // The validity of the pending deadline, shared with its handler.
    std::shared_ptr<std::atomic<bool>> pendingValid_;
};

}  // namespace vq::odr::renderer
