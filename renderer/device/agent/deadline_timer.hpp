#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>
#include <string_view>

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
    // Told why the wait failed; the deadline is then gone.
    using failure_handler = std::function<void(std::string_view error)>;

    virtual ~deadline_timer() = default;

    // Replaces a pending deadline: `expired` runs on the loop once `after`
    // has passed (a deadline past the clock's end is the clock's end), unless
    // cancelled first; a wait that fails otherwise runs `failed` instead.
    virtual void start(duration after, std::function<void()> expired, failure_handler failed) = 0;
    virtual void cancel() = 0;
};

// The product's side, on the steady clock.
class steady_deadline_timer final : public deadline_timer {
public:
    explicit steady_deadline_timer(boost::asio::io_context& loop) : timer_(loop) {}

    void start(duration after, std::function<void()> expired, failure_handler failed) override;
    void cancel() override { timer_.cancel(); }

private:
    boost::asio::steady_timer timer_;
};

}  // namespace vq::odr::renderer
