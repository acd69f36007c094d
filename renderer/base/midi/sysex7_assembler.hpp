#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vq::midi_support {

// Rebuilds whole sysex7 messages from the SysEx7 packets of one UMP group (the
// group of a packet is not looked at: keep one assembler per group). Malformed
// packets are ignored, packets out of sequence are dropped with any unfinished
// message, and a message that would pass the maximum size is dropped whole;
// nothing is logged (feed tells the caller). The data storage is kept between
// messages up to 16 KiB.
class sysex7_assembler {
public:
    using callback = std::function<void(midi::sysex7)>;

    // What one packet did.
    enum class outcome : std::uint8_t {
        pending,    // taken; the message goes on
        completed,  // the message was handed on
        ignored,    // malformed or out of sequence (an unfinished message is dropped)
        too_long,   // the message would pass the maximum size: dropped whole
    };

    // `maximum_size` 0 means no limit.
    sysex7_assembler(std::uint32_t maximum_size, callback on_message);

    outcome feed(const midi::universal_packet& packet);
    // Forgets the message under construction; storage above 16 KiB is released.
    void reset();

    // Bytes of storage the assembler holds for the next message.
    std::size_t storage_capacity() const noexcept { return message_.data.capacity(); }

private:
    enum class state : std::uint8_t { idle, in_progress };
    enum class identifier_state : std::uint8_t { first, second_of_three, third_of_three, data };

    // Back to idle, awaiting an identifier.
    void restart();
    bool make_room(std::uint32_t bytes);
    void take(std::uint8_t byte);

    midi::sysex7 message_;
    std::uint32_t maximum_size_;
    state state_ = state::idle;
    identifier_state identifier_state_ = identifier_state::first;
    callback on_message_;
};

}  // namespace vq::midi_support
