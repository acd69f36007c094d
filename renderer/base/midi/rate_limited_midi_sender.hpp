#pragma once

#include "base/asio/rate_limited_compression_timer.hpp"
#include "base/midi/chunk_midi_sender.hpp"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <memory>

namespace vq::midi_support {

// Collects everything it is given and hands it on when a rate-limited
// compression timer fires: at the earliest `delay` after the first send of a
// burst and never sooner than `interval` after the previous flush. A burst of
// 128 packets or more leaves at once in spans of 128. Used on the thread that
// runs `context`, where the flushes run too. Destroying the sender discards
// what was collected; a pending flush does not run.
class rate_limited_midi_sender : public abstract_midi_sender {
public:
    rate_limited_midi_sender(boost::asio::io_context& context,
                             const std::shared_ptr<abstract_midi_sender>& downstream,
                             std::chrono::nanoseconds delay, std::chrono::nanoseconds interval);

    void send_universal_packet(const midi::universal_packet& packet) override;
    void send_universal_packets(std::span<const midi::universal_packet> packets) override;
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override;
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override;

private:
    // The flush: with chunking off, sends made by the downstream sender while it
    // runs pass straight through.
    std::function<void()> make_timer_action();

    asio::rate_limited_compression_timer timer_;
    chunk_midi_sender chunk_;
};

}  // namespace vq::midi_support
