#pragma once

#include <chrono>
#include <future>
#include <stop_token>

namespace VQ {

// The waits of the update logic, on the thread that calls them; tests pass
// their own to run them in virtual time.
class UpdateClock {
public:
    UpdateClock() = default;
    virtual ~UpdateClock() = default;
    UpdateClock(UpdateClock const&) = delete;
    UpdateClock& operator=(UpdateClock const&) = delete;

    virtual void sleep(std::chrono::milliseconds duration) = 0;
    // Sleeps unless a stop is requested before the time is up; false when
    // it was.
    virtual bool sleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) = 0;
    // Waits at most `timeout` for `finished`; true when it is ready.
    virtual bool waitFor(std::shared_future<void> const& finished, std::chrono::milliseconds timeout) = 0;
};

// The steady clock.
class SteadyUpdateClock final : public UpdateClock {
public:
    void sleep(std::chrono::milliseconds duration) override;
    bool sleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) override;
    bool waitFor(std::shared_future<void> const& finished, std::chrono::milliseconds timeout) override;
};

}  // namespace VQ
