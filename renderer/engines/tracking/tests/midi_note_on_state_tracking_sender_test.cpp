/*
 * Drives the tracking sender with hand-built packets and checks the three things it affects: its
 * own table, the observer and the target. The recording observer holds a reference to the
 * recording target, so at each notification it can store how many calls had arrived there. That
 * count turns the order "observer first, then target" into a plain value to compare. The fixture
 * wires the three objects together, and the last test builds its own sender to cover the case of
 * no observer.
 */
#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vq::odr::renderer {
namespace {

using vq::midi_support::testing::recording_midi_sender;

// Keeps every table it is told of, and how many packets had left by then.
class recording_observer : public midi_note_on_state::observer {
public:
    explicit recording_observer(const recording_midi_sender& target) : target_(target) {}
    void note_on_state_changed(const midi_note_on_state& state) override
    {
        // Stores a copy: the reference is to the sender's live table, which the next note
        // overwrites.
        tables.push_back(state);
        // Counts calls, not packets: a span of three adds one.
        sent_before.push_back(target_.calls.size());
    }
    std::vector<midi_note_on_state> tables;
    std::vector<std::size_t> sent_before;

private:
    const recording_midi_sender& target_;
};

class TrackingSender : public ::testing::Test {
protected:
    void SetUp() override { sender.set_observer(observer); }

    // Must stay declared first, since the initialisers of the observer and the sender both use it.
    std::shared_ptr<recording_midi_sender> target = std::make_shared<recording_midi_sender>();
    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>(*target);
    midi_note_on_state_tracking_sender sender{target};
};

TEST_F(TrackingSender, NoteOnSetsItsBitAndTellsTheObserverBeforeForwarding)
{
    const midi::universal_packet note_on{{0x20903C64, 0, 0, 0}};  // channel 1, note 60, velocity 100
    sender.send_universal_packet(note_on);

    ASSERT_EQ(observer->tables.size(), 1U);
    // Zero calls at the time of the notification means that the packet had not yet left.
    EXPECT_EQ(observer->sent_before, std::vector<std::size_t>{0});
    midi_note_on_state expected;
    // Each channel holds its notes in 32-bit words: 60 / 32 is word 1, and 60 % 32 is bit 28.
    expected.channels[0][1] = 1U << 28;
    EXPECT_EQ(observer->tables[0], expected);
    ASSERT_EQ(target->calls.size(), 1U);
    EXPECT_EQ(target->calls[0].packets, std::vector<midi::universal_packet>{note_on});
}

TEST_F(TrackingSender, NoteMessagesPerTheTable)
{
    // The steps share one sender, so each starts from the bit the last one left. The fifth sets
    // the bit from group 7 and the sixth clears it from group 3, which works only because groups
    // share the table.
    struct step {
        const char* what;
        std::uint32_t word0;
        std::uint32_t word1;
        bool sounding_after;
    };
    // Channel 5, note 64 throughout.
    const std::vector<step> steps{
        {"MIDI 1.0 note on", 0x20944064, 0, true},
        {"MIDI 1.0 note on, velocity 0", 0x20944000, 0, false},
        {"MIDI 2.0 note on, velocity 0", 0x40944000, 0x00000000, true},
        {"MIDI 2.0 note off", 0x40844000, 0x80000000, false},
        {"MIDI 2.0 note on, other group", 0x47944000, 0xFFFF0000, true},
        {"MIDI 1.0 note off with velocity", 0x23844040, 0, false},
        {"note off of a note not set", 0x20844000, 0, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        sender.send_universal_packet({{steps[i].word0, steps[i].word1, 0, 0}});
        EXPECT_EQ(sender.state().is_on(4, 64), steps[i].sounding_after) << steps[i].what;
        // One more table after each step, even the last, which clears a bit that is already clear.
        EXPECT_EQ(observer->tables.size(), i + 1) << steps[i].what;
    }
}

TEST_F(TrackingSender, OtherMessagesAndSysexLeaveUntracked)
{
    // Each differs from a note in the masked type and status bits: 0x20B40740 gives 0x20A00000
    // instead of 0x20800000, and 0x30944064 has note-like status bits but type 3.
    const std::vector<midi::universal_packet> others{
        {{0x20B40740, 0, 0, 0}},            // control change
        {{0x20A43C20, 0, 0, 0}},            // poly pressure
        {{0x10F80000, 0, 0, 0}},            // timing clock
        {{0x30944064, 0, 0, 0}},            // sysex7 data that looks like a note on
        {{0x40A43C00, 0x80000000, 0, 0}},   // MIDI 2.0 poly pressure
    };
    for (const auto& packet : others) {
        sender.send_universal_packet(packet);
    }
    sender.send_sysex7(2, midi::sysex7{});
    EXPECT_TRUE(observer->tables.empty());
    EXPECT_EQ(sender.state(), midi_note_on_state{});
    ASSERT_EQ(target->calls.size(), others.size() + 1);
    EXPECT_EQ(target->calls.back().group, 2);
}

TEST_F(TrackingSender, ASpanNotifiesOnceBeforeLeavingInOneCall)
{
    const std::array<midi::universal_packet, 3> span{{
        {{0x20903C64, 0, 0, 0}},
        {{0x20B00740, 0, 0, 0}},
        {{0x20904064, 0, 0, 0}},
    }};
    sender.send_universal_packets(span);
    EXPECT_EQ(observer->tables.size(), 1U);
    EXPECT_EQ(observer->sent_before, std::vector<std::size_t>{0});
    EXPECT_TRUE(observer->tables[0].is_on(0, 60));
    // Proves that the second note is tracked although the first had already marked the span as
    // changed; a short-circuit that skipped the update would miss it.
    EXPECT_TRUE(observer->tables[0].is_on(0, 64));
    ASSERT_EQ(target->calls.size(), 1U);
    EXPECT_EQ(target->calls[0].packets.size(), 3U);

    const std::array<midi::universal_packet, 1> no_notes{{{{0x20B00740, 0, 0, 0}}}};
    sender.send_universal_packets(no_notes);
    EXPECT_EQ(observer->tables.size(), 1U);
    EXPECT_EQ(target->calls.size(), 2U);
}

TEST_F(TrackingSender, TrackKeepsTheTableWithoutSending)
{
    sender.track({{0x20903C64, 0, 0, 0}});
    EXPECT_TRUE(sender.state().is_on(0, 60));
    EXPECT_EQ(observer->tables.size(), 1U);
    EXPECT_TRUE(target->calls.empty());
}

TEST(TrackingSenderWithoutObserver, KeepsTheTable)
{
    auto target = std::make_shared<recording_midi_sender>();
    midi_note_on_state_tracking_sender sender{target};
    // Note 127 lands in word 3, bit 31, the last bit of the last channel, so this also covers the
    // upper edge of the table.
    sender.send_universal_packet({{0x2F9F7F64, 0, 0, 0}});  // group 15, channel 16, note 127
    EXPECT_TRUE(sender.state().is_on(15, 127));
    EXPECT_EQ(target->calls.size(), 1U);
}

}  // namespace
}  // namespace vq::odr::renderer
