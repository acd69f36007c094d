#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>

// Lets through at most `burst` lines of one kind a second, so that a host
// repeating a bad command cannot flood the log; what it held back is counted
// for the next line let through. Event thread.
namespace vq::odr::renderer::pmx {

class log_burst_limiter {
public:
    using clock = std::chrono::steady_clock;

    explicit log_burst_limiter(std::size_t burst, std::function<clock::time_point()> now = clock::now)
        : burst_(burst), now_(std::move(now))
    {
    }

    // Whether the line may be written now; when true, `held_back` says how
    // many were not written before it.
    bool allow(std::size_t& held_back)
    {
        const auto now = now_();
        if (now - window_start_ >= std::chrono::seconds(1)) {
            window_start_ = now;
            written_ = 0;
        }
        if (written_ == burst_) {
            ++held_back_;
            return false;
        }
        ++written_;
        held_back = held_back_;
        held_back_ = 0;
        return true;
    }

private:
    std::size_t burst_;
    std::function<clock::time_point()> now_;
    clock::time_point window_start_{};
    std::size_t written_ = 0;
    std::size_t held_back_ = 0;
};

}  // namespace vq::odr::renderer::pmx
