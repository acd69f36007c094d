/*
 * Puts a timer in front of a chunking sender. Every send method first notifies the timer and then
 * hands its data to chunk_, which collects it; when the timer fires, its action flushes chunk_ to
 * the downstream sender.
 */
#include "base/midi/rate_limited_midi_sender.hpp"

#include <utility>

namespace vq::midi_support {

rate_limited_midi_sender::rate_limited_midi_sender(boost::asio::io_context& context,
                                                   const std::shared_ptr<abstract_midi_sender>& downstream,
                                                   std::chrono::nanoseconds delay,
                                                   std::chrono::nanoseconds interval)
    : timer_(context, make_timer_action(), delay, interval), chunk_(downstream)
{
    // Without chunking the first sends would not be collected for the timer.
    chunk_.set_chunking(true);
}

std::function<void()> rate_limited_midi_sender::make_timer_action()
{
    // The action holds a plain pointer to this object and uses chunk_, so it may run only while
    // the sender exists and stays in place.
    return [this] {
        chunk_.set_chunking(false);
        chunk_.flush();
        // Chunking is switched back on only after the flush, so that later sends are collected
        // again.
        chunk_.set_chunking(true);
    };
}

void rate_limited_midi_sender::send_universal_packet(const midi::universal_packet& packet)
{
    timer_.notify(asio::notify_mode::timed);
    chunk_.send_universal_packet(packet);
}

void rate_limited_midi_sender::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    timer_.notify(asio::notify_mode::timed);
    chunk_.send_universal_packets(packets);
}

void rate_limited_midi_sender::send_sysex7(std::uint8_t group, midi::sysex7&& message)
{
    timer_.notify(asio::notify_mode::timed);
    chunk_.send_sysex7(group, std::move(message));
}

void rate_limited_midi_sender::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    timer_.notify(asio::notify_mode::timed);
    chunk_.send_sysex7(group, message);
}

}  // namespace vq::midi_support
