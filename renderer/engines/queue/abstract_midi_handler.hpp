#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

#include <cstdint>
#include <span>

namespace vq::odr::renderer {

// The consumer of a midi_event_queue, called on the queue's consumer thread
// with the entries in the order they were posted.
class abstract_midi_handler {
public:
    virtual ~abstract_midi_handler() = default;

    virtual void handle_universal_packet(const midi::universal_packet& packet) = 0;
    virtual void handle_sysex7(std::uint8_t group, midi::sysex7&& message) = 0;
    // Consecutive packets of one wake-up; never empty. Hands each packet to
    // handle_universal_packet unless overridden.
    virtual void handle_universal_packets(std::span<const midi::universal_packet> packets)
    {
        for (const auto& packet : packets) {
            handle_universal_packet(packet);
        }
    }
};

}  // namespace vq::odr::renderer
