/*
 * Checks that packets written as a plain byte stream come back whole, in order and once each,
 * however the stream is cut. Tests build a stream from known packets, feed it in pieces to the
 * assembler of the fixture and look at what was received and how many bytes still wait. GoogleTest
 * makes a new fixture for each test, but within a test the assembler keeps its pending bytes from
 * one feed to the next.
 */
#include "base/midi/universal_packet_stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vq::midi_support {
namespace {

class universal_packet_stream_test : public ::testing::Test {
protected:
    void feed(std::span<const std::uint8_t> bytes)
    {
        // The packet reference is valid only during the callback, so the handler stores a copy.
        assembler.feed(bytes, [this](const midi::universal_packet& packet) { received.push_back(packet); });
    }

    universal_packet_stream_assembler assembler;
    std::vector<midi::universal_packet> received;
};

// The buffer holds the longest packet, 16 bytes; only the bytes the packet uses are appended, so
// the stream has no padding.
std::vector<std::uint8_t> stream_of(std::initializer_list<midi::universal_packet> packets)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& packet : packets) {
        std::array<std::uint8_t, 16> buffer{};
        const auto size = write_packet_bytes(packet, buffer);
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
    }
    return bytes;
}

// One sample for each length. The top nibble of word 0 sets it: 2 gives one word, 3 two, B three
// and F four.
const midi::universal_packet one_word{{0x20903C7F, 0, 0, 0}};
const midi::universal_packet two_words{{0x30167E01, 0x02030405, 0, 0}};
const midi::universal_packet three_words{{0xB0112233, 0x44556677, 0x8899AABB, 0}};
const midi::universal_packet four_words{{0xF0000001, 0x11111111, 0x22222222, 0x33333333}};

TEST_F(universal_packet_stream_test, words_travel_least_significant_byte_first)
{
    const auto bytes = stream_of({one_word, two_words, four_words});
    ASSERT_EQ(bytes.size(), 28u);
    // 0x20903C7F travels as 7F 3C 90 20, so the type arrives in the fourth byte. Byte 8 opens the
    // second word of the next packet, 0x02030405.
    EXPECT_EQ(bytes[0], 0x7F);
    EXPECT_EQ(bytes[3], 0x20);
    EXPECT_EQ(bytes[8], 0x05);
}

TEST_F(universal_packet_stream_test, a_packet_split_across_pieces_is_delivered_once)
{
    const auto bytes = stream_of({three_words});
    // Five of the 12 bytes: the length is already known from the first word, but the packet is not
    // complete.
    feed(std::span(bytes).first(5));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(assembler.pending_bytes(), 5);
    feed(std::span(bytes).subspan(5));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], three_words);
    EXPECT_EQ(assembler.pending_bytes(), 0);
}

TEST_F(universal_packet_stream_test, complete_packets_leave_in_order_and_a_partial_one_waits)
{
    auto bytes = stream_of({one_word, four_words, two_words, one_word, two_words});
    // The stream is 4 + 16 + 8 + 4 + 8 = 40 bytes. The first 34 hold four whole packets (32 bytes)
    // and two bytes of the last, too few to know its length.
    feed(std::span(bytes).first(bytes.size() - 6));
    ASSERT_EQ(received, (std::vector{one_word, four_words, two_words, one_word}));
    EXPECT_EQ(assembler.pending_bytes(), 2);
    feed(std::span(bytes).last(6));
    EXPECT_EQ(received.back(), two_words);
}

TEST_F(universal_packet_stream_test, an_empty_piece_changes_nothing)
{
    feed({});  // nothing pending
    const auto bytes = stream_of({three_words});
    feed(std::span(bytes).first(2));
    feed({});  // part of the length word pending
    feed(std::span(bytes).subspan(2, 3));
    feed({});  // part of the packet pending
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(assembler.pending_bytes(), 5u);
    feed(std::span(bytes).subspan(5));
    EXPECT_EQ(received, std::vector<midi::universal_packet>{three_words});
}

TEST_F(universal_packet_stream_test, any_cut_of_the_stream_gives_the_same_packets)
{
    const std::vector<midi::universal_packet> packets{one_word,   four_words, two_words, three_words,
                                                      one_word,   two_words,  four_words, one_word};
    const auto bytes = stream_of({one_word, four_words, two_words, three_words, one_word, two_words, four_words,
                                  one_word});
    // Pieces run from one byte up to the whole 72-byte stream, covering both packets put together
    // in the pending buffer and packets read straight from the piece. The assembler is not reset
    // between rounds, so each must end with nothing pending.
    for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
        received.clear();
        for (std::size_t offset = 0; offset < bytes.size(); offset += piece)
            feed(std::span(bytes).subspan(offset, std::min(piece, bytes.size() - offset)));
        EXPECT_EQ(received, packets) << "pieces of " << piece;
        EXPECT_EQ(assembler.pending_bytes(), 0);
    }
}

TEST_F(universal_packet_stream_test, every_message_type_has_its_length_and_unused_words_stay_zero)
{
    for (std::uint32_t type = 0; type < 16; ++type) {
        // All four words are non-zero, so a word copied beyond the length of the type would show
        // up in the last check.
        const midi::universal_packet packet{{type << 28 | 0x01020304, 0xA1A2A3A4, 0xB1B2B3B4, 0xC1C2C3C4}};
        std::array<std::uint8_t, 16> buffer{};
        const auto size = write_packet_bytes(packet, buffer);
        EXPECT_EQ(size, midi::word_count(static_cast<std::uint8_t>(type)) * 4);
        received.clear();
        for (std::size_t i = 0; i < size; ++i) {
            // Checked before each byte goes in: the packet may appear only with its last byte.
            EXPECT_TRUE(received.empty());
            feed(std::span(buffer).subspan(i, 1));
        }
        ASSERT_EQ(received.size(), 1u);
        for (std::size_t word = 0; word < 4; ++word)
            EXPECT_EQ(received[0].words[word], word * 4 < size ? packet.words[word] : 0u) << type;
    }
}

}  // namespace
}  // namespace vq::midi_support
