// The coprocessor firmware on a thread of its own, booted and run a virtual
// millisecond at a time, as the coprocessor end of the renderer's simulated
// rpmsg bus. The firmware's state is only touched on that thread: tests hand
// it jobs.
#pragma once

#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "sim_peer/firmware_peer.hpp"

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace m4_test {

class firmware_runner {
public:
    // Boots the firmware into its handshake stage and announces its channels
    // on a new simulated rpmsg bus. `booted()` says whether that worked.
    firmware_runner();
    ~firmware_runner();

    firmware_runner(const firmware_runner&) = delete;
    firmware_runner& operator=(const firmware_runner&) = delete;

    bool booted() const { return bus_ != nullptr; }
    vq::stm32mp1::sim::simulated_rpmsg_bus& bus() { return *bus_; }

    // Runs `job` on the firmware's thread between two milliseconds and
    // returns what it returned.
    template <typename Job>
    auto run(Job job) -> decltype(job())
    {
        using result = decltype(job());
        auto task = std::make_shared<std::packaged_task<result()>>(std::move(job));
        auto future = task->get_future();
        post([task] { (*task)(); });
        return future.get();
    }

    // Has `job` run on the firmware's thread after every virtual millisecond
    // from now on, in place of the one before (none for an empty one).
    void every_millisecond(std::function<void()> job)
    {
        run([this, job = std::move(job)]() mutable { tick_ = std::move(job); });
    }

private:
    void post(std::function<void()> job);
    void loop(std::promise<bool>& booted);

    firmware_peer peer_;
    std::unique_ptr<vq::stm32mp1::sim::simulated_rpmsg_bus> bus_;
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    std::function<void()> tick_;  // the firmware's thread only
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace m4_test
