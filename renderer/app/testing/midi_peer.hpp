#pragma once

#include "app/standin/simulated_board.hpp"
#include "app/testing/midi_stream.hpp"
#include "app/testing/waiting.hpp"
#include "base/midi/sysex7_assembler.hpp"
#include "base/midi/sysex7_conversion.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A program on the computer playing the keyboard on one MIDI group of its
// USB port: what it sends goes in through the coprocessor simulator's MIDI
// channel, and what the keyboard sent on that group is read back as MIDI 1.0
// messages, each its status byte and data (system-exclusive messages framed
// by 0xF0 and 0xF7, reassembled from their packets).
namespace vq::odr::renderer::testing {

using midi1_message = std::vector<std::uint8_t>;

class midi_peer {
public:
    explicit midi_peer(standin::simulated_board& board, std::uint8_t group) : board_(&board), group_(group) {}

    // The stream goes in rpmsg messages of whole packets, at most 496 bytes
    // each, as the coprocessor carries it. A message the renderer's full
    // queue refuses is sent again until the waiting time is up.
    bool send(const std::vector<midi::universal_packet>& packets)
    {
        constexpr std::size_t frame_bytes = 496;
        std::vector<midi::universal_packet> frame;
        std::size_t bytes = 0;
        for (const auto& packet : packets) {
            const std::size_t size = packet.word_count() * 4;
            if (bytes + size > frame_bytes) {
                if (!send_frame(frame)) {
                    return false;
                }
                frame.clear();
                bytes = 0;
            }
            frame.push_back(packet);
            bytes += size;
        }
        return frame.empty() || send_frame(frame);
    }
    // A control change on channel 16.
    bool control_change(std::uint8_t controller, std::uint8_t value) { return send_midi1({0xBF, controller, value}); }
    // One whole MIDI 1.0 message as a program writes it to the port: a
    // channel or system message, or a system-exclusive message framed by
    // 0xF0 and 0xF7. It travels as the coprocessor carries it: one packet of
    // the MIDI 1.0 channel-voice or system type, or SysEx7 packets of the
    // bytes between the frame. False for bytes that are no such message.
    bool send_midi1(const midi1_message& message)
    {
        if (message.empty() || message.front() < 0x80) {
            return false;
        }
        const std::uint8_t status = message.front();
        if (status == 0xF0) {
            if (message.size() < 2 || message.back() != 0xF7) {
                return false;
            }
            return send(midi::sysex7{0, {message.begin() + 1, message.end() - 1}});
        }
        if (status == 0xF7 || message.size() != midi1_length(status) ||
            !std::all_of(message.begin() + 1, message.end(), [](std::uint8_t byte) { return byte < 0x80; })) {
            return false;
        }
        const std::uint32_t type = status < 0xF0 ? 0x2u : 0x1u;
        std::uint32_t word = type << 28 | std::uint32_t{group_} << 24 | std::uint32_t{status} << 16;
        for (std::size_t place = 1; place < message.size(); ++place) {
            word |= std::uint32_t{message[place]} << (16 - 8 * place);
        }
        return send({{{word, 0, 0, 0}}});
    }
    bool send(const midi::sysex7& message)
    {
        std::vector<midi::universal_packet> packets;
        vq::midi_support::for_each_sysex7_packet(group_, message,
                                                 [&](const midi::universal_packet& packet) { packets.push_back(packet); });
        return send(packets);
    }

    // Everything the keyboard sent on the group, in order. MIDI 2.0 and
    // stream packets have no MIDI 1.0 form and are left out.
    std::vector<midi1_message> received() const
    {
        std::vector<midi1_message> messages;
        vq::midi_support::sysex7_assembler assembler(
            0, [&](const midi::sysex7& sysex) { messages.push_back(wire(sysex)); });
        for (const auto& packet : board_->coprocessor().midi_packets()) {
            if (packet.group() != group_) {
                continue;
            }
            const std::uint32_t word = packet.words[0];
            const auto status = static_cast<std::uint8_t>(word >> 16);
            const auto first = static_cast<std::uint8_t>(word >> 8);
            const auto second = static_cast<std::uint8_t>(word);
            switch (packet.message_type()) {
            case midi::message_type_midi1_channel_voice:
            case midi::message_type_system: {
                midi1_message message{status, first, second};
                message.resize(midi1_length(status));
                messages.push_back(std::move(message));
                break;
            }
            case midi::message_type_sysex7:
                assembler.feed(packet);
                break;
            default:
                break;
            }
        }
        return messages;
    }
    // Whether `message` arrives within the waiting time.
    bool receives(const midi1_message& message) const
    {
        return process_events_until([&] { return std::ranges::count(received(), message) > 0; });
    }

    // A system-exclusive message as MIDI 1.0 carries it.
    static midi1_message wire(const midi::sysex7& sysex)
    {
        midi1_message bytes{0xF0};
        const std::uint32_t id = sysex.manufacturer;
        if (sysex.identifier_size() == 1) {
            bytes.push_back(static_cast<std::uint8_t>(id >> 16));
        } else if (sysex.identifier_size() == 3) {
            bytes.insert(bytes.end(), {0, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)});
        }
        bytes.insert(bytes.end(), sysex.data.begin(), sysex.data.end());
        bytes.push_back(0xF7);
        return bytes;
    }

    // A MIDI 1.0 reader takes a byte with bit 7 set as a new status: a data
    // byte like that would break the message in two.
    static bool well_formed(const midi1_message& message)
    {
        if (message.empty() || message.front() < 0x80) {
            return false;
        }
        const bool sysex = message.front() == 0xF0;
        const auto data_end = sysex ? message.end() - 1 : message.end();
        if (sysex && message.back() != 0xF7) {
            return false;
        }
        return std::all_of(message.begin() + 1, data_end, [](std::uint8_t byte) { return byte < 0x80; });
    }

private:
    bool send_frame(const std::vector<midi::universal_packet>& frame)
    {
        const auto stream = midi_stream(frame);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!board_->coprocessor().send_midi(stream)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Status and data bytes of a channel or system message.
    static std::size_t midi1_length(std::uint8_t status)
    {
        if (status < 0xF0) {
            return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
        }
        if (status == 0xF2) {
            return 3;
        }
        return status == 0xF1 || status == 0xF3 ? 2 : 1;
    }

    standin::simulated_board* board_;
    std::uint8_t group_;
};

}  // namespace vq::odr::renderer::testing
