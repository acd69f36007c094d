#pragma once

#include "logic/update_clock.hpp"

#include <functional>
#include <future>
#include <stop_token>
#include <thread>

namespace VQ {

// The thread of one update. It is always joined, never detached: its owner
// waits for it with a time limit, may ask it to stop, and the destructor
// asks it to stop and joins it.
class UpdateWorker {
public:
    using Body = std::function<void(std::stop_token)>;

    // Starts the thread.
    explicit UpdateWorker(Body body);
    ~UpdateWorker();
    UpdateWorker(UpdateWorker const&) = delete;
    UpdateWorker& operator=(UpdateWorker const&) = delete;

    // Waits at most `timeout` on `clock` for the body to end; when it has,
    // joins the thread and returns true.
    bool waitFor(UpdateClock& clock, std::chrono::milliseconds timeout);
    void requestStop();
    // Joins the thread, however long the body still runs.
    void join();

private:
    std::promise<void> ended_;
    std::shared_future<void> endedFuture_ = ended_.get_future().share();
    std::jthread thread_;
};

}  // namespace VQ
