/*
 * Feeds hand-built controller packets and SysEx data to the DAW message parsers and checks which
 * typed message comes out, or that none does. The helpers supply valid status bits and framing, so
 * a test can spoil one byte and leave the rest intact. The last test goes the other way and
 * compares the bytes built for sending.
 */
#include "dawcontrol/generic_daw/daw_messages.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace vq::generic_daw;

// The status byte carries the channel in its low nibble: midi1_cc(0xBF, 1, 100) gives 0x21BF0164,
// a control change on channel 16.
midi::universal_packet midi1_cc(std::uint8_t status, std::uint8_t controller, std::uint8_t value)
{
    return {{0x21000000u | (std::uint32_t{status} << 16) | (std::uint32_t{controller} << 8) | value, 0, 0, 0}};
}

midi::universal_packet midi2_cc(std::uint8_t controller, std::uint32_t value)
{
    // The MIDI 2.0 form keeps the controller in the first word and has a 32-bit value in the
    // second.
    return {{0x41BF0000u | (std::uint32_t{controller} << 8), value, 0, 0}};
}

midi::sysex7 daw_sysex(std::vector<std::uint8_t> data)
{
    return {maker_manufacturer_id(), std::move(data)};
}

std::vector<std::uint8_t> framed(std::uint8_t id, std::uint8_t value, std::vector<std::uint8_t> rest = {})
{
    // The first two bytes differ from the zeros that make_daw_sysex writes, so the accepted
    // messages also show that parsing does not depend on them.
    const std::uint8_t head[]{0x12, 0x34, 'D', 'C', 0x01, 0x00, id, value};
    rest.insert(rest.begin(), std::begin(head), std::end(head));
    return rest;
}

TEST(DawMessages, ControllersBecomeTheirMessagesInBothValueForms)
{
    struct row {
        std::uint8_t controller;
        // The position in the message variant; reordering its alternatives breaks these rows.
        std::size_t alternative;
        std::uint8_t field;  // index or controller, where the message has one
    };
    for (const row& r : {row{1, 0, 0}, row{2, 1, 0}, row{80, 3, 0}, row{87, 3, 7}, row{88, 4, 0}, row{95, 4, 7},
                         row{112, 5, 0}, row{119, 5, 7}, row{6, 6, 6}, row{54, 6, 54}, row{105, 6, 105}}) {
        // 100 << 25 puts the 7-bit value into the top bits of the 32-bit one, so both forms must
        // come out as 100.
        for (const auto& packet : {midi1_cc(0xBF, r.controller, 100), midi2_cc(r.controller, 100u << 25)}) {
            const auto message = parse_daw_control_change(packet);
            ASSERT_TRUE(message) << int{r.controller};
            EXPECT_EQ(message->index(), r.alternative) << int{r.controller};
            std::visit(
                [&](const auto& m) {
                    using type = std::decay_t<decltype(m)>;
                    if constexpr (requires { m.index; }) {
                        EXPECT_EQ(m.index, r.field);
                        EXPECT_EQ(m.value, 100);
                    } else if constexpr (std::is_same_v<type, daw_flag_change>) {
                        EXPECT_EQ(m.controller, r.field);
                        EXPECT_EQ(m.value, 100);
                    } else if constexpr (std::is_same_v<type, daw_hello>) {
                        EXPECT_EQ(m.value, 100);
                    }
                },
                *message);
        }
    }
    // Other controllers, channels, statuses and message types are not the DAW's.
    EXPECT_FALSE(parse_daw_control_change(midi1_cc(0xBF, 7, 1)));
    // One property is wrong at a time: channel 15, then a note-on status, then message type 1
    // instead of 2.
    EXPECT_FALSE(parse_daw_control_change(midi1_cc(0xBE, 1, 1)));
    EXPECT_FALSE(parse_daw_control_change(midi1_cc(0x9F, 1, 1)));
    EXPECT_FALSE(parse_daw_control_change({{0x11BF0101u, 0, 0, 0}}));
}

TEST(DawMessages, SysexNeedsTheFramingAndAnAcceptedId)
{
    // The index of 8-byte data is 0, the payload starts at byte 9.
    auto message = parse_daw_sysex(daw_sysex(framed(0x48, 5)));
    ASSERT_TRUE(message);
    auto state = std::get<daw_state_message>(*message);
    EXPECT_EQ(state.index, 0);
    EXPECT_TRUE(state.payload.empty());
    message = parse_daw_sysex(daw_sysex(framed(0x48, 5, {3, 'B', 'a'})));
    state = std::get<daw_state_message>(*message);
    EXPECT_EQ(state.id, 0x48);
    EXPECT_EQ(state.value, 5);
    EXPECT_EQ(state.index, 3);
    EXPECT_EQ(state.payload, (std::vector<std::uint8_t>{'B', 'a'}));

    // 0x40 to 0x4B and 0x70 to 0x76 are probed at their ends here and one step outside them below.
    for (std::uint8_t id : {7, 25, 0x40, 0x4B, 0x70, 0x76}) {
        EXPECT_TRUE(parse_daw_sysex(daw_sysex(framed(id, 0)))) << int{id};
    }
    for (std::uint8_t id : {0, 4, 0x3F, 0x4C, 0x6F, 0x77, 0x7F}) {
        EXPECT_FALSE(parse_daw_sysex(daw_sysex(framed(id, 0)))) << int{id};
    }
    // Without the value byte 7 bytes remain, one fewer than the shortest accepted data.
    auto short_data = framed(0x48, 5);
    short_data.pop_back();
    EXPECT_FALSE(parse_daw_sysex(daw_sysex(short_data)));
    EXPECT_FALSE(parse_daw_sysex({maker_manufacturer_id() + 1, framed(0x48, 5)}));
    auto letters = framed(0x48, 5);
    letters[3] = 'X';
    EXPECT_FALSE(parse_daw_sysex(daw_sysex(letters)));
    auto version = framed(0x48, 5);
    version[4] = 2;
    EXPECT_FALSE(parse_daw_sysex(daw_sysex(version)));
}

TEST(DawMessages, TrackOrientationOnlyInItsExactForm)
{
    const std::string text = "track_orientation";
    // The leading 0 is the index byte; the text must start after it.
    std::vector<std::uint8_t> rest{0};
    rest.insert(rest.end(), text.begin(), text.end());
    const auto message = parse_daw_sysex(daw_sysex(framed(3, 1, rest)));
    ASSERT_TRUE(message);
    EXPECT_EQ(std::get<track_orientation_change>(*message).value, 1);

    auto longer = rest;
    longer.push_back('s');
    auto other = rest;
    other.back() = 'N';
    EXPECT_FALSE(parse_daw_sysex(daw_sysex(framed(3, 1, longer))));
    EXPECT_FALSE(parse_daw_sysex(daw_sysex(framed(3, 1, other))));
    EXPECT_FALSE(parse_daw_sysex(daw_sysex(framed(3, 1))));
}

TEST(DawMessages, SentMessagesCarryTheFraming)
{
    // The index 0x81 is sent as 0x01, because a SysEx data byte has only 7 bits.
    EXPECT_EQ(make_daw_sysex(0x70, 0, 0x81, {2}),
              (midi::sysex7{maker_manufacturer_id(), {0, 0, 'D', 'C', 1, 0, 0x70, 0, 0x01, 2}}));
}

}  // namespace
