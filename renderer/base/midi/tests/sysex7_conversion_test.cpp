/*
 * Checks how a system exclusive message is cut into 64-bit packets of at most six bytes, and the
 * size count and packet writer that go with it. Each table row gives a message and the words
 * expected; the parameterised test converts the message, collects the packets and compares them in
 * order. It also adds up the byte counts held in the packets, which ties the conversion to the
 * size the message reports.
 */
#include "base/midi/sysex7_conversion.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace vq::midi_support {
namespace {

using ::testing::ElementsAreArray;

// Counts up from `first`, so a lost, doubled or swapped byte shows in the expected words. Values
// wrap after 255.
std::vector<std::uint8_t> bytes_from(std::uint8_t first, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Copies each packet as the callback receives it, so the list keeps the order of the calls.
std::vector<midi::universal_packet> convert(std::uint8_t group, const midi::sysex7& message)
{
    std::vector<midi::universal_packet> packets;
    for_each_sysex7_packet(group, message, [&](const midi::universal_packet& packet) { packets.push_back(packet); });
    return packets;
}

// The message is held as its two fields: GCC 12 at -O3 takes the clean-up of
// a partly built table of nested sysex7 values for a read of uninitialised
// vectors.
struct conversion_case {
    std::string name;
    std::uint8_t group;
    std::uint32_t manufacturer;
    std::vector<std::uint8_t> data;
    // Words 0 and 1 of each packet; words 2 and 3 must stay zero.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> packets;
};

// Without this, GoogleTest would print its own rendering of the whole row; the name is enough to
// find it.
void PrintTo(const conversion_case& c, std::ostream* out)
{
    *out << c.name;
}

class sysex7_conversion : public ::testing::TestWithParam<conversion_case> {};

TEST_P(sysex7_conversion, gives_the_packet_sequence)
{
    const auto& c = GetParam();
    const midi::sysex7 message{c.manufacturer, c.data};
    const auto packets = convert(c.group, message);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> words;
    std::size_t bytes_written = 0;
    for (const auto& packet : packets) {
        words.emplace_back(packet.words[0], packet.words[1]);
        EXPECT_EQ(packet.words[2], 0u);
        EXPECT_EQ(packet.words[3], 0u);
        EXPECT_EQ(packet.group(), c.group & 0x0F);
        // Bits 16 to 19 of word 0 hold the number of bytes in the packet: 0x30167E01 carries 6.
        // The sum must equal the identifier bytes plus the data bytes.
        bytes_written += (packet.words[0] >> 16) & 0x0F;
    }
    EXPECT_THAT(words, ElementsAreArray(c.packets));
    EXPECT_EQ(bytes_written, message.size());
}

// In word 0, the nibble above the byte count is 0 for a complete message, 1 for start, 2 for
// continue and 3 for end. The identifier takes places too: with one identifier byte, 12 data bytes
// make 13, split 6 + 6 + 1. An identifier without data still gives one packet, while no identifier
// and no data give none. The row name becomes part of the test name, so it must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    cases, sysex7_conversion,
    ::testing::Values(
        conversion_case{"empty_universal_non_real_time", 0, 0x007E0000, {}, {{0x30017E00, 0}}},
        conversion_case{"five_data_bytes_fill_one_packet",
                        0,
                        0x007E0000, bytes_from(1, 5),
                        {{0x30067E01, 0x02030405}}},
        conversion_case{"six_data_bytes_start_and_end",
                        0,
                        0x007E0000, bytes_from(1, 6),
                        {{0x30167E01, 0x02030405}, {0x30310600, 0}}},
        conversion_case{"eleven_data_bytes_start_and_full_end",
                        0,
                        0x007E0000, bytes_from(1, 11),
                        {{0x30167E01, 0x02030405}, {0x30360607, 0x08090A0B}}},
        conversion_case{"twelve_data_bytes_with_continue",
                        0,
                        0x007F0000, bytes_from(1, 12),
                        {{0x30167F01, 0x02030405}, {0x30260607, 0x08090A0B}, {0x30310C00, 0}}},
        conversion_case{"bit_7_is_masked", 0, 0x007E0000, {0xFF, 0x80}, {{0x30037E7F, 0x00000000}}},
        conversion_case{"group_in_every_packet",
                        5,
                        0x007E0000, bytes_from(1, 11),
                        {{0x35167E01, 0x02030405}, {0x35360607, 0x08090A0B}}},
        conversion_case{"group_15", 15, 0x007E0000, {}, {{0x3F017E00, 0}}},
        conversion_case{"three_byte_identifier_first",
                        0,
                        0x00000102, {0x10, 0x20},
                        {{0x30050001, 0x02102000}}},
        conversion_case{"three_byte_identifier_splits_after_three_data_bytes",
                        0,
                        0x00002141, bytes_from(1, 4),
                        {{0x30160021, 0x41010203}, {0x30310400, 0}}},
        // A field of 0 is no identifier: the data are sent as they are, with the
        // identifier the caller put in front of them.
        conversion_case{"no_identifier_sends_data_only",
                        0,
                        0, {0x7D, 1, 2, 3, 4, 5},
                        {{0x30067D01, 0x02030405}}},
        conversion_case{"no_identifier_seven_bytes",
                        0,
                        0, {0x7D, 1, 2, 3, 4, 5, 6},
                        {{0x30167D01, 0x02030405}, {0x30310600, 0}}},
        conversion_case{"no_identifier_and_no_data_sends_nothing", 0, 0, {}, {}},
        // A one-byte identifier with stray low bits is sent as the one byte that
        // size() counts.
        conversion_case{"one_byte_identifier_ignores_low_bits",
                        0,
                        0x007E0102, bytes_from(1, 5),
                        {{0x30067E01, 0x02030405}}}),
    [](const auto& info) { return info.param.name; });

TEST(sysex7_size, counts_identifier_and_data_bytes)
{
    // The identifier field decides what is added to the four data bytes: 0 adds nothing,
    // 0x007E0000 one byte and 0x00000102 three.
    EXPECT_EQ((midi::sysex7{0, bytes_from(0, 4)}.size()), 4u);
    EXPECT_EQ((midi::sysex7{0x007E0000, bytes_from(0, 4)}.size()), 5u);
    EXPECT_EQ((midi::sysex7{0x00000102, bytes_from(0, 4)}.size()), 7u);
}

TEST(sysex7_packet_writer, fills_byte_places_in_order_and_counts_modulo_16)
{
    // The writer offers all 14 places of a 128-bit packet, two in word 0 and four in each later
    // word, although the conversion fills only six.
    midi::sysex7_packet_writer writer(2, midi::sysex7_status::start);
    for (std::uint8_t byte = 0x81; byte <= 0x8E; ++byte)  // 14 bytes, bit 7 set
        writer.add_byte(byte);
    EXPECT_EQ(writer.byte_count(), 14);
    // 0x321E0102 reads as type 3, group 2, status 1 (start), count 14, then the first two bytes
    // with bit 7 cleared: 0x81 became 0x01.
    EXPECT_EQ(writer.packet().words[0], 0x321E0102u);
    EXPECT_EQ(writer.packet().words[1], 0x03040506u);
    EXPECT_EQ(writer.packet().words[3], 0x0B0C0D0Eu);

    writer.add_byte(0x7F).add_byte(0x7F);  // no place left: only counted
    // The count is a four-bit field, so 14 + 2 wraps to 0. The bytes already stored must stay as
    // they were.
    EXPECT_EQ(writer.byte_count(), 0);
    EXPECT_EQ(writer.packet().words[3], 0x0B0C0D0Eu);
    // Byte places count from 0, so place 5 is the last byte of word 1.
    EXPECT_EQ(midi::sysex7_packet_byte(writer.packet(), 5), 0x06);
}

}  // namespace
}  // namespace vq::midi_support
