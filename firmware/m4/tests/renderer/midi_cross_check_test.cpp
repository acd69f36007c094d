// The firmware's MIDI 1.0 <-> UMP conversion against the renderer's MIDI
// support library, on one table of system-exclusive messages.
#include "base/midi/sysex7.hpp"
#include "base/midi/sysex7_assembler.hpp"
#include "base/midi/sysex7_conversion.hpp"
#include "base/midi/universal_packet.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include "midi/midi1_to_ump.h"
#include "midi/ump.h"
#include "midi/ump_to_midi1.h"
}

namespace m4_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct SysexCase {
    std::string name;
    midi::sysex7 message;
};

// Counts up from `first` and wraps at 0x80, because a data byte inside a system-exclusive message
// must keep its top bit clear.
Bytes sequence(std::size_t count, std::uint8_t first)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>((first + i) & 0x7F);
    }
    return bytes;
}

const std::vector<SysexCase>& cases()
{
    // The names count identifier plus data bytes, and a packet carries at most six of them.
    // 0x00410000 is the one-byte identifier 41, so 5 data bytes make six. 0x00002109 is the
    // three-byte 00 21 09, so 10 data bytes make thirteen, sent as 6 + 6 + 1.
    static const std::vector<SysexCase> table = {
        {"identity request", {midi::universal_non_real_time, {0x7F, 0x06, 0x01}}},
        {"an identifier alone", {0x00420000, {}}},
        {"six bytes: one packet", {0x00410000, sequence(5, 1)}},
        {"seven bytes: start and end", {0x00410000, sequence(6, 1)}},
        {"twelve bytes", {0x00430000, sequence(11, 0x20)}},
        {"thirteen bytes: start, continue, end", {0x00002109, sequence(10, 0x30)}},
        {"a long message", {0x00002109, sequence(100, 0)}},
    };
    return table;
}

// The message on the wire: F0, identifier, data, F7.
Bytes wire_bytes(const midi::sysex7& message)
{
    // Sized once and filled: GCC 12 at -O3 misreads growing a fresh vector.
    const std::size_t identifier_size = message.identifier_size();
    // The 2 is for F0 and F7: a three-byte identifier with 10 data bytes gives 15.
    Bytes bytes(2 + identifier_size + message.data.size());
    auto out = bytes.begin();
    *out++ = 0xF0;
    // A one-byte identifier sits in bits 16 to 23. A three-byte one starts with 00 on the wire,
    // and its other two bytes come from the low 16 bits.
    if (identifier_size == 1) {
        *out++ = static_cast<std::uint8_t>(message.manufacturer >> 16);
    } else if (identifier_size == 3) {
        *out++ = 0x00;
        *out++ = static_cast<std::uint8_t>(message.manufacturer >> 8);
        *out++ = static_cast<std::uint8_t>(message.manufacturer);
    }
    out = std::copy(message.data.begin(), message.data.end(), out);
    *out = 0xF7;
    return bytes;
}

// Global because the callback gets no context pointer, so each case must clear it before
// converting.
std::vector<midi::universal_packet> firmware_packets;
std::int32_t collect_packet(const Ump* ump)
{
    midi::universal_packet packet;
    // The message type in the first word decides how many words are valid; only those are copied.
    for (std::uint32_t i = 0; i < UMP_uGetWordCount(ump->auWords[0]); ++i) {
        packet.words[i] = ump->auWords[i];
    }
    firmware_packets.push_back(packet);
    return 0;
}

Bytes firmware_bytes;
std::int32_t collect_bytes(const std::uint8_t* bytes, std::uint32_t length)
{
    // Appends, so a message handed over in several pieces ends up as one run of bytes.
    firmware_bytes.insert(firmware_bytes.end(), bytes, bytes + length);
    return 0;
}

// Both sides get this group and it is part of the packets compared; being other than 0, it shows
// up a converter that drops it.
constexpr std::uint8_t din_input_group = 2;

TEST(MidiCrossCheck, SysExBytesGiveTheSamePacketsAsTheRenderer)
{
    for (const SysexCase& c : cases()) {
        SCOPED_TRACE(c.name);
        std::vector<midi::universal_packet> renderer_packets;
        vq::midi_support::for_each_sysex7_packet(din_input_group, c.message, [&](const midi::universal_packet& p) {
            renderer_packets.push_back(p);
        });

        firmware_packets.clear();
        Midi1ToUmp converter;
        MIDI1_TO_UMP_eInit(&converter, din_input_group);
        MIDI1_TO_UMP_eRegisterCallback(&converter, collect_packet);
        for (std::uint8_t byte : wire_bytes(c.message)) {
            // A refused byte ends the whole test, including the cases after it.
            ASSERT_EQ(MIDI1_TO_UMP_eConvertStream(&converter, byte), 0);
        }
        EXPECT_EQ(firmware_packets, renderer_packets);

        // And the renderer reads the firmware's packets back into the message.
        std::vector<midi::sysex7> assembled;
        vq::midi_support::sysex7_assembler assembler(0, [&](midi::sysex7 m) { assembled.push_back(std::move(m)); });
        for (const auto& packet : firmware_packets) {
            assembler.feed(packet);
        }
        // Exactly one message must come out: one split in two or delivered twice fails as well.
        EXPECT_EQ(assembled, std::vector<midi::sysex7>{c.message});
    }
}

TEST(MidiCrossCheck, TheRenderersPacketsGiveTheMessagesBytes)
{
    for (const SysexCase& c : cases()) {
        SCOPED_TRACE(c.name);
        firmware_bytes.clear();
        UmpToMidi1 converter;
        UMP_TO_MIDI1_eInit(&converter, 0);
        UMP_TO_MIDI1_eRegisterCallback(&converter, UMP_TO_MIDI1_CALLBACK_BYTES, {.pfBytes = collect_bytes});
        vq::midi_support::for_each_sysex7_packet(3, c.message, [&](const midi::universal_packet& p) {
            Ump ump;
            std::copy(p.words.begin(), p.words.end(), ump.auWords);
            EXPECT_EQ(UMP_TO_MIDI1_eConvertUMP(&converter, &ump), 0);
        });
        // F0 and F7 are not in the packets' data; the converter has to restore them from the start
        // and end status.
        EXPECT_EQ(firmware_bytes, wire_bytes(c.message));
    }
}

TEST(MidiCrossCheck, PacketSizesAgree)
{
    for (std::uint32_t type = 0; type < 16; ++type) {
        // The type is the top four bits of a packet's first word: type 3 becomes 0x30000000, a
        // packet of two words. The reserved types are compared too.
        EXPECT_EQ(UMP_uGetWordCount(type << 28), midi::word_count(static_cast<std::uint8_t>(type))) << type;
    }
}

}  // namespace
}  // namespace m4_test
