#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace VQ::Kestrel2::Testing {

// The time of emulated devices: actions that fall due after a delay (a device
// leaving the bus and coming back, the end of a manifestation).
//
// With manual timing, time stands still until advance() lets it pass; the
// actions then run on the thread that called advance(). This is how a test
// couples a device to the host code it drives in the same process (the host's
// waits advance the device's time). With real timing, a thread of the clock
// runs each action when it falls due on the steady clock; that is for hosts
// in another process, such as a tool under test.
class EmulationClock {
public:
    enum class Timing { Manual, Real };
    using Action = std::function<void()>;

    explicit EmulationClock(Timing timing);
    // Stops the thread of real timing; actions not yet due never run.
    ~EmulationClock();
    EmulationClock(EmulationClock const&) = delete;
    EmulationClock& operator=(EmulationClock const&) = delete;

    // Safe from any thread, also from inside an action.
    void schedule(std::chrono::milliseconds delay, Action action);
    // Manual timing: lets `duration` pass and runs, in order, every action
    // that falls due meanwhile, also those scheduled by earlier ones.
    void advance(std::chrono::milliseconds duration);
    // Real timing: waits until no action is pending or running; false after
    // `timeout`.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    std::chrono::milliseconds now() const;  // under the mutex
    void run();

    const Timing timing_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::milliseconds manualNow_{0};
    // By due time, then in scheduling order.
    std::multimap<std::chrono::milliseconds, Action> actions_;
    bool running_ = false;  // an action of the thread
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace VQ::Kestrel2::Testing
