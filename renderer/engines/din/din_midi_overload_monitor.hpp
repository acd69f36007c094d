#pragma once

#include "base/asio/eventfd_event.hpp"
#include "base/midi/universal_packet.hpp"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

// Watches how fast MIDI goes out on one UMP group (the DIN output's) and
// reacts when it comes faster than the 5-pin DIN port can carry. Every
// `interval` counted packets it compares the time since the previous test
// with interval x the minimum spacing (1,000,000 / rate microseconds); when
// less time has passed it calls `on_overload_now` at once on the counting
// thread and wakes `on_overload_event` on the given event loop.
//
// The counting window starts at construction and takes in idle time.
// Counting runs on one thread only (the MIDI thread).
namespace vq::odr::renderer {

class din_midi_overload_monitor {
public:
    using clock_function = std::function<std::chrono::steady_clock::time_point()>;

    // `rate` in messages per second, greater than 0. Throws std::system_error
    // when no eventfd can be had.
    din_midi_overload_monitor(boost::asio::io_context& event_loop, std::uint8_t group,
                              std::function<void()> on_overload_event, std::function<void()> on_overload_now,
                              std::uint32_t rate, std::uint32_t interval,
                              clock_function clock = std::chrono::steady_clock::now);
    // A wake-up that has not run yet does nothing. May run on another thread
    // than the event loop; the loop's side lives on until its wait has ended.
    ~din_midi_overload_monitor();

    din_midi_overload_monitor(const din_midi_overload_monitor&) = delete;
    din_midi_overload_monitor& operator=(const din_midi_overload_monitor&) = delete;

    // Counts the packet when it is on the monitored group.
    void count_packet(const midi::universal_packet& packet);
    // Counts the span's packets that are on the monitored group.
    void count_packets(std::span<const midi::universal_packet> packets);

private:
    // What the event loop's wait uses; shared with the wait, so that a
    // monitor destroyed on another thread never frees it under a running wait.
    struct event_side {
        event_side(boost::asio::io_context& event_loop, std::function<void()> on_overload_event);
        vq::asio::eventfd_event wake_up;
        std::uint64_t wake_up_count = 0;
        std::atomic<bool> alive{true};
        const std::function<void()> on_overload_event;
    };

    void test();
    static void wait(const std::shared_ptr<event_side>& events);

    const std::shared_ptr<event_side> events_;
    boost::asio::io_context& eventLoop_;
    std::uint32_t count_ = 0;
    const std::uint32_t interval_;
    const std::uint8_t group_;
    const std::function<void()> onOverloadNow_;
    const clock_function clock_;
    std::chrono::steady_clock::time_point lastTest_;
    const std::chrono::microseconds minimumSpacing_;
};

}  // namespace vq::odr::renderer
