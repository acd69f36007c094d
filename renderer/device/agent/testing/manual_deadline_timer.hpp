#pragma once

#include "device/agent/deadline_timer.hpp"

#include <boost/asio/post.hpp>

#include <utility>

// The stand-in deadline: time passes only when the test says so. A deadline
// that passes queues its handler on the loop, as the steady side does; the
// test then runs the loop.
namespace vq::odr::renderer::testing {

class manual_deadline_timer final : public deadline_timer {
public:
    explicit manual_deadline_timer(boost::asio::io_context& loop) : loop_(loop) {}

    void start(duration after, std::function<void()> expired) override
    {
        deadline_ = now_ + after;
        expired_ = std::move(expired);
        pending_ = true;
    }

    void cancel() override { pending_ = false; }

    // Moves virtual time on; a deadline reached queues its handler.
    void advance(duration by)
    {
        now_ += by;
        if (pending_ && now_ >= deadline_) {
            pending_ = false;
            boost::asio::post(loop_, std::move(expired_));
        }
    }

    bool pending() const { return pending_; }

private:
    boost::asio::io_context& loop_;
    duration now_{};
    duration deadline_{};
    std::function<void()> expired_;
    bool pending_ = false;
};

}  // namespace vq::odr::renderer::testing
