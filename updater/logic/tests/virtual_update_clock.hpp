#pragma once

#include "logic/update_clock.hpp"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace VQ::Testing {

// The update logic's waits in virtual time: each sleep lets the emulated
// devices' time pass at once, a wait for the worker only looks whether it
// has ended. The final wait of a worker can be held, so that a test finds the
// worker there.
class VirtualUpdateClock final : public UpdateClock {
public:
    using Advance = std::function<void(std::chrono::milliseconds)>;

    explicit VirtualUpdateClock(Advance advance) : advance_(std::move(advance)) {}

    void sleep(std::chrono::milliseconds duration) override
    {
        record(duration);
        advance_(duration);
    }

    bool sleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) override
    {
        record(duration);
        {
            std::unique_lock lock(mutex_);
            inFinalWait_ = true;
            changed_.notify_all();
            changed_.wait(lock, stop, [this] { return !holdFinalWait_; });
            inFinalWait_ = false;
        }
        if (stop.stop_requested())
            return false;
        advance_(duration);
        return true;
    }

    bool waitFor(std::shared_future<void> const& finished, std::chrono::milliseconds timeout) override
    {
        record(timeout);
        return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    void holdFinalWait(bool hold)
    {
        std::lock_guard lock(mutex_);
        holdFinalWait_ = hold;
        changed_.notify_all();
    }

    // Waits (in real time, at most 30 s) until a worker is held in its final wait.
    bool waitUntilHeldInFinalWait()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return inFinalWait_; });
    }

    std::vector<std::chrono::milliseconds> waits() const
    {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    void clearWaits()
    {
        std::lock_guard lock(mutex_);
        waits_.clear();
    }

private:
    void record(std::chrono::milliseconds duration)
    {
        std::lock_guard lock(mutex_);
        waits_.push_back(duration);
    }

    const Advance advance_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<std::chrono::milliseconds> waits_;
    bool holdFinalWait_ = false;
    bool inFinalWait_ = false;
};

}  // namespace VQ::Testing
