#pragma once

#include "device/agent/deadline_timer.hpp"

#include <boost/asio/post.hpp>

#include <string>
#include <utility>

// The stand-in deadline: time passes only when the test says so. A deadline
// that passes queues its handler on the loop, as the steady side does; the
// test then runs the loop.
namespace vq::odr::renderer::testing {

class manual_deadline_timer final : public deadline_timer {
public:
    explicit manual_deadline_timer(boost::asio::io_context& loop) : loop_(loop) {}

    void start(duration after, std::function<void()> expired, failure_handler failed) override
    {
        deadline_ = after > duration::max() - now_ ? duration::max() : now_ + after;
        expired_ = std::move(expired);
        failed_ = std::move(failed);
        pending_ = true;
    }

    void cancel() override { pending_ = false; }

    // Moves virtual time on, up to the clock's end; a deadline reached queues
    // its handler.
    void advance(duration by)
    {
        now_ = by > duration::max() - now_ ? duration::max() : now_ + by;
        if (pending_ && now_ >= deadline_) {
            pending_ = false;
            boost::asio::post(loop_, std::move(expired_));
        }
    }

    // The pending wait fails: its failure handler is queued.
    void fail(std::string error)
    {
        if (pending_) {
            pending_ = false;
            boost::asio::post(loop_, [failed = std::move(failed_), error = std::move(error)] { failed(error); });
        }
    }

    bool pending() const { return pending_; }

private:
    boost::asio::io_context& loop_;
    duration now_{};
    duration deadline_{};
    std::function<void()> expired_;
    failure_handler failed_;
    bool pending_ = false;
};

}  // namespace vq::odr::renderer::testing
