#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

#include <cstdint>
#include <span>

namespace vq::midi_support {

// Where MIDI goes next. Every producer of MIDI writes to one of these; the MIDI
// channel to the coprocessor sits at the end of every chain. Sends are
// synchronous, in order, on the calling thread; `group` is a UMP group 0-15.
class abstract_midi_sender {
public:
    virtual ~abstract_midi_sender() = default;

    virtual void send_universal_packet(const midi::universal_packet& packet) = 0;
    virtual void send_universal_packets(std::span<const midi::universal_packet> packets) = 0;
    virtual void send_sysex7(std::uint8_t group, midi::sysex7&& message) = 0;
    virtual void send_sysex7(std::uint8_t group, const midi::sysex7& message) = 0;
};

}  // namespace vq::midi_support
