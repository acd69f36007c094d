/*
 * Measures the packet rate on the counting thread and carries an overload over to the event loop
 * through an eventfd. The loop keeps one read pending on it, and that read runs the callback and
 * then starts the next. The two sides share a small state object, which the pending read keeps
 * alive after the monitor is gone.
 */
#include "engines/din/din_midi_overload_monitor.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {

// The spacing is a whole number of microseconds: a rate of 3000 gives 333. lastTest_ calls clock_,
// so clock_ must stay declared before it.
din_midi_overload_monitor::din_midi_overload_monitor(boost::asio::io_context& event_loop, std::uint8_t group,
                                                     std::function<void()> on_overload_event,
                                                     std::function<void()> on_overload_now, std::uint32_t rate,
                                                     std::uint32_t interval, clock_function clock)
    : events_(std::make_shared<event_side>(event_loop, std::move(on_overload_event))),
      eventLoop_(event_loop),
      interval_(interval),
      group_(group),
      onOverloadNow_(std::move(on_overload_now)),
      clock_(std::move(clock)),
      lastTest_(clock_()),
      minimumSpacing_(1'000'000 / rate)
{
    // Posted so that the first read starts on the loop's thread, like those after it.
    boost::asio::post(event_loop, [events = events_] { wait(events); });
}

din_midi_overload_monitor::~din_midi_overload_monitor()
{
    // Cleared before the cancel is posted, so a read completing in between returns without calling
    // back.
    events_->alive = false;
    // The descriptor belongs to the loop's thread: end the wait there.
    boost::asio::post(eventLoop_, [events = events_] {
        boost::system::error_code ignored;
        events->wake_up.descriptor().cancel(ignored);
    });
}

din_midi_overload_monitor::event_side::event_side(boost::asio::io_context& event_loop,
                                                  std::function<void()> on_overload_event)
    : wake_up(event_loop), on_overload_event(std::move(on_overload_event))
{
}

void din_midi_overload_monitor::count_packet(const midi::universal_packet& packet)
{
    if (packet.group() != group_) {
        return;
    }
    if (++count_ >= interval_) {
        test();
    }
}

void din_midi_overload_monitor::count_packets(std::span<const midi::universal_packet> packets)
{
    const auto on_group = std::count_if(packets.begin(), packets.end(),
                                        [this](const midi::universal_packet& packet) { return packet.group() == group_; });
    if (on_group == 0) {
        return;
    }
    // The whole span is added before one test: with an interval of 10, a count of 8 and 5 more
    // packets, that test covers 13.
    count_ += static_cast<std::uint32_t>(on_group);
    if (count_ >= interval_) {
        test();
    }
}

void din_midi_overload_monitor::test()
{
    const auto now = clock_();
    // Uses the real count, which may exceed the interval. Ten packets at 333 microseconds need
    // 3.33 ms; taking exactly that long is no overload.
    if (now - lastTest_ < count_ * minimumSpacing_) {
        boost::system::error_code ignored;  // a lost wake-up only loses the notice
        events_->wake_up.try_notify(ignored);
        onOverloadNow_();
    }
    // Both are reset whatever the outcome, so the next window starts here.
    lastTest_ = now;
    count_ = 0;
}

void din_midi_overload_monitor::wait(const std::shared_ptr<event_side>& events)
{
    if (!events->alive) {
        return;
    }
    events->wake_up.descriptor().async_read_some(
        boost::asio::buffer(&events->wake_up_count, sizeof events->wake_up_count),
        [events](const boost::system::error_code& error, std::size_t) {
            // An error ends the chain: no further read is started.
            if (!events->alive || error) {
                return;
            }
            events->on_overload_event();
            wait(events);
        });
}

}  // namespace vq::odr::renderer
