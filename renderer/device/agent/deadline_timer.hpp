#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>

// A one-shot deadline on an event loop: the heartbeat supervision's only
// contact with time. The product runs it on the steady clock; tests drive a
// stand-in (testing/manual_deadline_timer.hpp) through virtual time.
//
// Both sides keep asio's rule: the expiry handler is queued on the loop when
// the deadline passes, so a cancel that comes after that may not stop it.
// All calls on the loop's thread.
namespace vq::odr::renderer {

class deadline_timer {
public:
    using duration = std::chrono::steady_clock::duration;

    virtual ~deadline_timer() = default;

    // Replaces a pending deadline: `expired` runs on the loop once `after`
    // has passed, unless cancelled first.
    virtual void start(duration after, std::function<void()> expired) = 0;
    virtual void cancel() = 0;
};

// The product's side, on the steady clock.
class steady_deadline_timer final : public deadline_timer {
public:
    explicit steady_deadline_timer(boost::asio::io_context& loop) : timer_(loop) {}

    void start(duration after, std::function<void()> expired) override;
    void cancel() override { timer_.cancel(); }

private:
    boost::asio::steady_timer timer_;
};

}  // namespace vq::odr::renderer
