#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/sysex7_packet_writer.hpp"
#include "base/midi/universal_packet.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vq::midi_support {

// Cuts a message into SysEx7 packets of the given group and hands each, in
// order, to `sink(const midi::universal_packet&)`: a single packet of status
// "complete" when the message has at most 6 bytes, otherwise a start packet,
// continue packets and an end packet of up to 6 bytes each. The identifier
// bytes come first (as many as `midi::sysex7::size` counts), then the data
// bytes masked to seven bits. Allocates nothing.
template <class Sink>
void for_each_sysex7_packet(std::uint8_t group, const midi::sysex7& message, Sink&& sink)
{
    using midi::sysex7_status;
    constexpr std::size_t bytes_per_packet = 6;

    const std::size_t identifier_size = message.identifier_size();
    const std::size_t total = identifier_size + message.data.size();
    const std::span<const std::uint8_t> data(message.data);
    const auto status_at = [&](std::size_t offset) {
        if (total <= bytes_per_packet)
            return sysex7_status::complete;
        if (offset == 0)
            return sysex7_status::start;
        return total - offset > bytes_per_packet ? sysex7_status::continue_ : sysex7_status::end;
    };
    if (total == 0)
        return;

    // The first packet: the identifier bytes, then data up to 6 bytes.
    std::array<std::uint8_t, bytes_per_packet> first{};
    if (identifier_size == 1) {
        first[0] = static_cast<std::uint8_t>(message.manufacturer >> 16);
    } else if (identifier_size == 3) {
        first[1] = static_cast<std::uint8_t>(message.manufacturer >> 8);
        first[2] = static_cast<std::uint8_t>(message.manufacturer);
    }
    const std::size_t first_count = std::min(bytes_per_packet, total);
    std::copy_n(data.begin(), first_count - identifier_size, first.begin() + identifier_size);
    sink(midi::make_sysex7_packet(group, status_at(0), std::span(first).first(first_count)));

    // The others: data only.
    for (std::size_t offset = first_count; offset < total; offset += bytes_per_packet) {
        const std::size_t count = std::min(bytes_per_packet, total - offset);
        sink(midi::make_sysex7_packet(group, status_at(offset), data.subspan(offset - identifier_size, count)));
    }
}

}  // namespace vq::midi_support
