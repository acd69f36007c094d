/*
 * Checks the MIDI packets that a generic DAW communicator hands to its sender, with no real MIDI
 * port involved. Each test builds the communicator over a recording sender and then reads the
 * recorded calls: the 32-bit word of a command, or the group and message of a SysEx. The last test
 * puts a rate limiter between the two, so its packets reach the recorder only once the io_context
 * runs.
 */
#include "dawcontrol/generic_daw/genericdaw_communicator.hpp"

#include "base/midi/rate_limited_midi_sender.hpp"
#include "base/midi/tests/recording_midi_sender.hpp"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vq::generic_daw::controller_command_id;
using vq::generic_daw::make_genericdaw_communicator;
using vq::midi_support::testing::recording_midi_sender;

controller_command_id command(std::uint8_t number)
{
    return static_cast<controller_command_id>(number);
}

TEST(GenericDawCommunicator, SendsCommandsAsControlChangesOnChannelSixteenWithSevenBitFields)
{
    struct row {
        std::uint8_t group;
        std::uint8_t command;
        std::uint8_t value;
        std::uint32_t word;
    };
    // Reading 0x21BF1001: message type 2, group 1, control change on channel index 15, controller
    // 0x10, value 1. The last two rows go past the field widths: 0xF0 and 0xFF lose their top bit
    // and become 0x70 and 0x7F, and group 0x13 keeps its low four bits, 3.
    for (const row& r : {row{1, 16, 1, 0x21BF1001u}, row{1, 48, 127, 0x21BF307Fu}, row{1, 0xF0, 0xFF, 0x21BF707Fu},
                         row{0x13, 5, 0, 0x23BF0500u}}) {
        auto recorder = std::make_shared<recording_midi_sender>();
        make_genericdaw_communicator(r.group, recorder).send_command(command(r.command), r.value);
        ASSERT_EQ(recorder->calls.size(), 1u);
        EXPECT_EQ(recorder->calls[0].packets[0], (midi::universal_packet{{r.word, 0, 0, 0}})) << int{r.command};
    }
}

TEST(GenericDawCommunicator, SendsSysExOnItsGroupAndCopiesShareTheSender)
{
    auto recorder = std::make_shared<recording_midi_sender>();
    const auto communicator = make_genericdaw_communicator(1, recorder);
    const auto copy = communicator;
    copy.send_sysex(midi::sysex7{0x7E0000, {0x01, 0x02}});
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].group, 1);
    EXPECT_EQ(recorder->calls[0].message, (midi::sysex7{0x7E0000, {0x01, 0x02}}));
}

TEST(GenericDawCommunicator, ABurstThroughTheRateLimiterArrivesCompleteAndInOrder)
{
    boost::asio::io_context context;
    auto recorder = std::make_shared<recording_midi_sender>();
    auto limited = std::make_shared<vq::midi_support::rate_limited_midi_sender>(context, recorder, 1ms, 10ms);
    const auto communicator = make_genericdaw_communicator(1, limited);
    for (std::uint8_t i = 0; i < 50; ++i) {
        communicator.send_command(command(80), i);
    }
    EXPECT_TRUE(recorder->calls.empty());
    context.run();

    std::vector<std::uint32_t> words;
    for (const auto& call : recorder->calls) {
        for (const auto& packet : call.packets) {
            words.push_back(packet.words[0]);
        }
    }
    ASSERT_EQ(words.size(), 50u);
    for (std::uint32_t i = 0; i < 50; ++i) {
        // Command 80 is 0x50, and i stays below 128, so the OR only fills the value byte.
        EXPECT_EQ(words[i], 0x21BF5000u | i);
    }
}

}  // namespace
