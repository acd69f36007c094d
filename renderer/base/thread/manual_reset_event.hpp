#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace vq::odr::renderer {

// A one-shot gate: once set it stays set and lets every waiter through.
// Any thread.
class manual_reset_event {
public:
    void set()
    {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        changed_.notify_all();
    }

    bool is_set() const
    {
        std::lock_guard lock(mutex_);
        return set_;
    }

    // Returns at once when set, otherwise blocks until `set`.
    void wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return set_; });
    }

    // As wait, but gives up when `stop` is requested; true when the gate is set.
    bool wait(std::stop_token stop)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait(lock, stop, [this] { return set_; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    bool set_ = false;
};

}  // namespace vq::odr::renderer
