/*
 * Pins down the exact text given for note numbers, packets and system exclusive messages, and the
 * exact bytes of two notation messages. The packet cases go through one parameterised test that
 * formats a packet and compares the whole string, so a change of a single character in the wording
 * fails. Expected results are literals and the tests share no changing state, so each can run
 * alone.
 */
#include "base/midi/midi_format.hpp"
#include "base/midi/notation_messages.hpp"
#include "base/midi/note_names.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vq::midi_support {
namespace {

using ::testing::ElementsAreArray;

TEST(note_names, short_and_spoken_names)
{
    // The octave is the note number divided by 12, minus 2: 60 / 12 - 2 gives C3, and 127 is 10 *
    // 12 + 7, hence G8. Numbers above 127 give an empty string.
    EXPECT_EQ(note_name(0), "C-2");
    EXPECT_EQ(note_name(1), "C#-2");
    EXPECT_EQ(note_name(60), "C3");
    EXPECT_EQ(note_name(127), "G8");
    EXPECT_EQ(note_name(128), "");
    EXPECT_EQ(note_name(255), "");

    // The spoken form puts a space before the octave after "Sharp" or when the octave is negative;
    // a natural note from octave 0 up has none. Entry 70 is 5 * 12 + 10, so "A-Sharp 3".
    const auto& spoken = accessible_note_names();
    EXPECT_EQ(spoken[0], "C -2");
    EXPECT_EQ(spoken[1], "C-Sharp -2");
    EXPECT_EQ(spoken[9], "A -2");
    EXPECT_EQ(spoken[24], "C0");
    EXPECT_EQ(spoken[25], "C-Sharp 0");
    EXPECT_EQ(spoken[70], "A-Sharp 3");
    EXPECT_EQ(spoken[127], "G8");
}

struct packet_text {
    midi::universal_packet packet;
    std::string text;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// packet_text. It shows words 0 and 1 only.
void PrintTo(const packet_text& c, std::ostream* out)
{
    *out << fmt::format("{:08x}_{:08x}", c.packet.words[0], c.packet.words[1]);
}

class universal_packet_text : public ::testing::TestWithParam<packet_text> {};

TEST_P(universal_packet_text, prints)
{
    EXPECT_EQ(fmt::format("{}", GetParam().packet), GetParam().text);
}

// MIDI 1.0 values (type 2) print at MIDI 2.0 width: velocity 0x7F becomes 65535, and pitch bend
// bytes 00 40 make 0x40 << 7 = 8192, then 8192 << 18 = 2147483648. Control change goes the other
// way, 0xFFFFFFFF printing as 127. Velocity 0 reads as note off only in the MIDI 1.0 form. Packets
// without a wording print as raw hex, with as many words as their type occupies.
INSTANTIATE_TEST_SUITE_P(
    cases, universal_packet_text,
    ::testing::Values(
        packet_text{{{0x20803C40, 0, 0, 0}}, "Note off: note 60"},
        packet_text{{{0x20903C7F, 0, 0, 0}}, "Note On: note 60, velocity 65535"},
        packet_text{{{0x20913C40, 0, 0, 0}}, "Note On: note 60, velocity 32768"},
        packet_text{{{0x20903C00, 0, 0, 0}}, "Note off: note 60"},
        packet_text{{{0x40903C00, 0x00000000, 0, 0}}, "Note On: note 60, velocity 0"},
        packet_text{{{0x40903C00, 0x12340000, 0, 0}}, "Note On: note 60, velocity 4660"},
        packet_text{{{0x20A03C7F, 0, 0, 0}}, "Poly Pressure: note 60, value 4294967295"},
        packet_text{{{0x40A03C00, 0x00000005, 0, 0}}, "Poly Pressure: note 60, value 5"},
        packet_text{{{0x20B00745, 0, 0, 0}}, "Control Change: controller 7, value 69"},
        packet_text{{{0x40B00700, 0xFFFFFFFF, 0, 0}}, "Control Change: controller 7, value 127"},
        packet_text{{{0x20C00500, 0, 0, 0}}, "Program change: program 5"},
        packet_text{{{0x40C00000, 0x09000000, 0, 0}}, "Program change: program 9"},
        packet_text{{{0x20D04000, 0, 0, 0}}, "Channel Pressure: value 2147483648"},
        packet_text{{{0x20E00040, 0, 0, 0}}, "Channel Pitch Bend: value 2147483648"},
        packet_text{{{0x20E07F7F, 0, 0, 0}}, "Channel Pitch Bend: value 4294967295"},
        packet_text{{{0x40E00000, 0x80000000, 0, 0}}, "Channel Pitch Bend: value 2147483648"},
        packet_text{{{0x10F80000, 0, 0, 0}}, "[0x10f80000]"},
        packet_text{{{0x30167E01, 0x02030405, 0, 0}}, "[0x30167e01,0x2030405]"},
        packet_text{{{0x20F00000, 0, 0, 0}}, "[0x20f00000]"},
        packet_text{{{0x00000000, 0, 0, 0}}, "[0x00]"},
        packet_text{{{0xF0000001, 2, 3, 4}}, "[0xf0000001,0x02,0x03,0x04]"}));

TEST(sysex7_text, prints_manufacturer_data_size_and_bytes)
{
    // 8323072 is 0x7F0000. The printed size counts data bytes only, whereas sysex7::size() adds
    // the identifier.
    EXPECT_EQ(fmt::format("{}", make_bar_number_sysex(0)),
              "manufacturer: 8323072 size: 5 data: [0x7f, 0x03, 0x01, 0x00, 0x00]");
    EXPECT_EQ(fmt::format("{}", midi::sysex7{0x00000102, {}}), "manufacturer: 258 size: 0 data: []");
    // A long message shows its first 64 bytes only.
    const std::string long_text = fmt::format("{}", midi::sysex7{0x00000102, std::vector<std::uint8_t>(70000, 0x55)});
    EXPECT_TRUE(long_text.starts_with("manufacturer: 258 size: 70000 data: [0x55, 0x55,")) << long_text;
    EXPECT_TRUE(long_text.ends_with(", 0x55, ...]")) << long_text;
    // Each of the 64 bytes shown takes six characters ("0x55, ") and the closing "...]" takes
    // four.
    EXPECT_EQ(long_text.size(), std::string("manufacturer: 258 size: 70000 data: [").size() + 64 * 6 + 4);
}

TEST(notation_messages, bar_number_bytes)
{
    // The bar is a 14-bit two's complement number, low seven bits first: 200 = 0x48 + 1 * 128
    // gives 48 01, and -1 is 0x3FFF, giving 7F 7F.
    const std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>> cases{
        {0, {0x00, 0x00}},     {1, {0x01, 0x00}},     {200, {0x48, 0x01}},     {8191, {0x7F, 0x3F}},
        {-1, {0x7F, 0x7F}},    {-8192, {0x00, 0x40}}, {-8191, {0x01, 0x40}},
        // beyond what the message can carry: running at an unknown bar
        {8192, {0x7F, 0x3F}},  {-8193, {0x7F, 0x3F}},
    };
    for (const auto& [bar, bytes] : cases) {
        const auto message = make_bar_number_sysex(bar);
        EXPECT_EQ(message.manufacturer, midi::universal_real_time);
        std::vector<std::uint8_t> expected{0x7F, 0x03, 0x01};
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        EXPECT_THAT(message.data, ElementsAreArray(expected)) << "bar " << bar;
    }
}

TEST(notation_messages, time_signature)
{
    const auto next_bar = make_time_signature_sysex(6, 3, 36, 8, false);
    EXPECT_EQ(next_bar.manufacturer, midi::universal_real_time);
    EXPECT_THAT(next_bar.data, ElementsAreArray<std::uint8_t>({0x7F, 0x03, 0x42, 0x04, 0x06, 0x03, 0x24, 0x08}));
    // The last argument shows only in the byte at index 2: 0x42 for false, 0x02 for true.
    EXPECT_EQ(make_time_signature_sysex(4, 2, 24, 8, true).data[2], 0x02);
}

}  // namespace
}  // namespace vq::midi_support
