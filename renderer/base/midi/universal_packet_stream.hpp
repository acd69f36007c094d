#pragma once

#include "base/midi/universal_packet.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// Universal MIDI Packets as a plain byte stream, as they travel to and from the
// coprocessor: no header, length or separator; each word least significant
// byte first; the message type in word 0 gives the packet's length.
namespace vq::midi_support {

// Bytes of the packet on the stream: 4, 8, 12 or 16.
constexpr std::size_t packet_byte_size(const midi::universal_packet& packet) noexcept
{
    return packet.word_count() * 4;
}

// Writes the packet's bytes to the front of `out`, which holds at least
// packet_byte_size(packet) bytes; returns their number.
constexpr std::size_t write_packet_bytes(const midi::universal_packet& packet, std::span<std::uint8_t> out) noexcept
{
    const std::size_t size = packet_byte_size(packet);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(packet.words[i / 4] >> (8 * (i % 4)));
    return size;
}

// Cuts packets out of the byte stream. Packet boundaries need not coincide with
// the pieces fed: the bytes of an unfinished packet wait for the next piece.
class universal_packet_stream_assembler {
public:
    // Hands each complete packet, in order, to `on_packet(const
    // midi::universal_packet&)`; the reference is valid during the call only.
    template <class Handler>
    void feed(std::span<const std::uint8_t> bytes, Handler&& on_packet)
    {
        if (fill_ != 0 && !complete_pending(bytes, on_packet))
            return;
        // Whole packets straight from the piece.
        while (bytes.size() >= 4) {
            const std::size_t size = midi::word_count(bytes[3] >> 4) * 4;
            if (bytes.size() < size)
                break;
            const midi::universal_packet packet = decode(bytes.data(), size);
            on_packet(packet);
            bytes = bytes.subspan(size);
        }
        // The start of a packet that continues in the next piece.
        if (!bytes.empty())
            std::memcpy(pending_.data(), bytes.data(), bytes.size());
        fill_ = static_cast<std::uint8_t>(bytes.size());
    }

    // Bytes of the unfinished packet received so far.
    std::uint8_t pending_bytes() const noexcept { return fill_; }

private:
    static midi::universal_packet decode(const std::uint8_t* bytes, std::size_t size) noexcept
    {
        midi::universal_packet packet;
        for (std::size_t word = 0; word < size / 4; ++word) {
            const std::uint8_t* b = bytes + 4 * word;
            packet.words[word] = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                 std::uint32_t{b[3]} << 24;
        }
        return packet;
    }

    // Moves from the front of `bytes` what the unfinished packet still needs;
    // hands the packet on and returns true once it is complete.
    template <class Handler>
    bool complete_pending(std::span<const std::uint8_t>& bytes, Handler& on_packet)
    {
        const auto fill_up_to = [&](std::size_t wanted) {
            if (fill_ < wanted && !bytes.empty()) {
                const std::size_t take = std::min(wanted - fill_, bytes.size());
                std::memcpy(pending_.data() + fill_, bytes.data(), take);
                fill_ = static_cast<std::uint8_t>(fill_ + take);
                bytes = bytes.subspan(take);
            }
            return fill_ >= wanted;
        };
        if (!fill_up_to(4))
            return false;
        const std::size_t size = midi::word_count(pending_[3] >> 4) * 4;
        if (!fill_up_to(size))
            return false;
        fill_ = 0;
        const midi::universal_packet packet = decode(pending_.data(), size);
        on_packet(packet);
        return true;
    }

    std::array<std::uint8_t, 16> pending_{};
    std::uint8_t fill_ = 0;
};

}  // namespace vq::midi_support
