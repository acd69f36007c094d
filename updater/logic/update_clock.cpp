/*
 * Implements the update waits with real blocking on the calling thread, so a long duration holds
 * up the caller.
 */
#include "logic/update_clock.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace VQ {

void SteadyUpdateClock::sleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

bool SteadyUpdateClock::sleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop)
{
    // Guards no shared data: the stop-aware wait_for needs a lock to release while it sleeps, so a
    // local one does.
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // Nothing notifies: only the time or a stop request ends the wait.
    woken.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

bool SteadyUpdateClock::waitFor(std::shared_future<void> const& finished, std::chrono::milliseconds timeout)
{
    return finished.wait_for(timeout) == std::future_status::ready;
}

}  // namespace VQ
