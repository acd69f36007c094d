/*
 * Stands in for a real sender in tests: each send appends one record to a public list, which the
 * test then reads to check what was sent, by which overload and in what order. Nothing is
 * forwarded.
 */
#pragma once

#include "base/midi/abstract_midi_sender.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace vq::midi_support::testing {

// Remembers every call it receives, in order.
class recording_midi_sender : public abstract_midi_sender {
public:
    // The two sysex7 kinds tell a message handed over as an rvalue from one passed by const
    // reference.
    enum class kind { packet, packets, sysex7_rvalue, sysex7_const };

    struct call {
        kind what;
        std::vector<midi::universal_packet> packets;
        std::uint8_t group = 0;
        std::optional<midi::sysex7> message;
    };

    void send_universal_packet(const midi::universal_packet& packet) override
    {
        calls.push_back({kind::packet, {packet}, 0, std::nullopt});
    }
    // The span is only a view, so its packets are copied; an empty span still leaves a record.
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        calls.push_back({kind::packets, {packets.begin(), packets.end()}, 0, std::nullopt});
    }
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override
    {
        calls.push_back({kind::sysex7_rvalue, {}, group, std::move(message)});
    }
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override
    {
        calls.push_back({kind::sysex7_const, {}, group, message});
    }

    std::vector<call> calls;
};

// A packet that tells its place in a test sequence: a one-word system message
// carrying the index.
inline midi::universal_packet numbered_packet(std::uint32_t index)
{
    // The mask keeps the index out of the type and group bits, so numbers repeat after 65536
    // packets.
    return {{0x10000000u | (index & 0xFFFF), 0, 0, 0}};
}

}  // namespace vq::midi_support::testing
