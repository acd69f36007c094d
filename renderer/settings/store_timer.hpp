#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

// The timing that both settings savers share: a change noticed on any thread
// asks the thread that built the timer (the GUI thread) to run the store one
// second later, or at once. Built and destroyed on that thread.
namespace vq::odr::renderer {

class store_timer {
public:
    static constexpr std::chrono::milliseconds delay{1000};

    explicit store_timer(std::function<void()> store);
    ~store_timer();
    store_timer(const store_timer&) = delete;
    store_timer& operator=(const store_timer&) = delete;

    // Starts (or restarts) the one-second timer on the timer's thread.
    void post_start();
    // Runs the store on the timer's thread, without waiting for the timer.
    void post_store_now();

private:
    std::function<void()> store_;
    // Queued calls die with it, so none outlives the saver.
    std::unique_ptr<QTimer> timer_;
};

// Consecutive failed writes of one file: a failed write is tried again a
// second later, up to max_failures times in a row; then the change is given
// up until the next one. GUI thread.
class write_retries {
public:
    static constexpr unsigned max_failures = 3;

    // After a failed write of `file`: logs, and tells whether to try again.
    bool failed(std::string_view file);
    void succeeded() { failures_ = 0; }

private:
    unsigned failures_ = 0;
};

}  // namespace vq::odr::renderer
