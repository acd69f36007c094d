#pragma once

#include "protocol/host/host_executor.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// The host's heartbeat: once armed, `beat` runs every 8 seconds on the
// executor until the timer is cancelled, its owner's liveness flag is
// cleared, or a wait fails. Used on the executor's thread only.
namespace vq::odr::protocol::pmx {

class heartbeat_timer {
public:
    static constexpr std::chrono::nanoseconds period = std::chrono::seconds(8);

    heartbeat_timer(host_executor& executor, std::shared_ptr<const std::atomic<bool>> alive,
                    std::function<void()> beat);

    // Cancels a pending wait and waits one period from now (at most until
    // the clock's end).
    void arm();
    void cancel();
    bool armed() const noexcept { return armed_; }

private:
    void expired(std::uint64_t generation, std::error_code error);

    host_executor& executor_;
    std::shared_ptr<const std::atomic<bool>> alive_;
    std::function<void()> beat_;
    // Tells the current wait from cancelled ones whose handlers run later.
    std::uint64_t generation_ = 0;
    bool armed_ = false;
};

}  // namespace vq::odr::protocol::pmx
