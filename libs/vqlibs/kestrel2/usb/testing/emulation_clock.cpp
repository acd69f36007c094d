/*
 * Runs delayed actions in order of due time, taken from one map that a mutex guards. With manual
 * timing advance() moves the time and runs them; with real timing the thread in run() sleeps until
 * the earliest is due. Both release the mutex around an action, so that it can call schedule().
 */
#include "kestrel2/usb/testing/emulation_clock.hpp"

#include <algorithm>

namespace VQ::Kestrel2::Testing {

EmulationClock::EmulationClock(Timing timing) : timing_(timing)
{
    if (timing_ == Timing::Real)
        thread_ = std::thread([this] { run(); });
}

EmulationClock::~EmulationClock()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::chrono::milliseconds EmulationClock::now() const
{
    if (timing_ == Timing::Manual)
        return manualNow_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
}

void EmulationClock::schedule(std::chrono::milliseconds delay, Action action)
{
    {
        std::lock_guard lock(mutex_);
        actions_.emplace(now() + delay, std::move(action));
    }
    changed_.notify_all();
}

void EmulationClock::advance(std::chrono::milliseconds duration)
{
    std::unique_lock lock(mutex_);
    const auto end = manualNow_ + duration;
    // Looks at the map afresh each round: in advance(100) from 0, an action at 30 that schedules
    // another with delay 20 gets that one run at 50.
    while (!actions_.empty() && actions_.begin()->first <= end) {
        auto next = actions_.extract(actions_.begin());
        // An action whose due time has already passed must not turn the time back.
        manualNow_ = std::max(manualNow_, next.key());
        lock.unlock();
        next.mapped()();
        lock.lock();
    }
    manualNow_ = end;
}

void EmulationClock::run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (actions_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto due = actions_.begin()->first;
        if (now() < due) {
            // Wakes early when schedule() notifies, and the loop then picks the earliest action
            // again.
            changed_.wait_until(lock, start_ + due);
            continue;
        }
        auto next = actions_.extract(actions_.begin());
        // The map may be empty while its last action still runs; this flag keeps waitUntilIdle()
        // from returning then.
        running_ = true;
        lock.unlock();
        next.mapped()();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

bool EmulationClock::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return actions_.empty() && !running_; });
}

}  // namespace VQ::Kestrel2::Testing
