/*
 * Sends packets through a midi_thread_midi_sender and compares what reaches a recording link with
 * what the DIN monitor signals, with the mirror flag on and off. Two further tests feed a
 * midi_output_queue_consumer directly and step a din_overload_notice along a clock held in a local
 * variable. Everything runs on the test's own thread, so calls can be compared right after each
 * send without waiting.
 */
#include "app/io/coprocessor_midi.hpp"
#include "app/io/din_overload_notice.hpp"

#include "base/asio/worker_thread.hpp"
#include "base/midi/tests/recording_midi_sender.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using vq::midi_support::testing::recording_midi_sender;
using kind = recording_midi_sender::kind;

// The base word is a MIDI 1.0 note on for channel 0 with velocity 0x64; group and note are or-ed
// into their zero fields. note_on(3, 61) gives 0x23903D64. The group must stay below 16 and the
// note below 128, or they spill into the neighbouring fields.
midi::universal_packet note_on(std::uint8_t group, std::uint8_t note)
{
    return {{0x20900064u | (std::uint32_t{group} << 24) | (std::uint32_t{note} << 8), 0, 0, 0}};
}

// The MIDI thread's sender over a recording link, with the application's DIN
// monitor (group 3, a test every 1000 packets) on a stopped clock, so that
// every test signals: the signals count what the monitor counted.
class MidiThreadMidiSender : public ::testing::Test {
protected:
    // The sender holds a reference to the flag, so a change applies from the next send on, without
    // building a new sender.
    void set_mirror(bool on)
    {
        if (on) {
            mirror.test_and_set();
        } else {
            mirror.clear();
        }
    }

    vq::asio::worker_thread events;  // never runs: the monitor's wake-ups are not looked at
    recording_midi_sender link;
    int overloads = 0;
    // One counted packet is enough for one signal here, so `overloads` can be compared directly
    // with the number of packets sent to DIN.
    din_midi_overload_monitor monitor{
        events.context(), 3, [] {}, [this] { ++overloads; }, 1000, 1, [] { return std::chrono::steady_clock::time_point{}; }};
    std::atomic_flag mirror;
    // Built from the three members above it, so it must stay declared after them: members are
    // constructed in declaration order.
    midi_thread_midi_sender sender{link, monitor, mirror};
};

TEST_F(MidiThreadMidiSender, WithoutTheMirrorPacketsGoOnceAndOnlyDinPacketsAreCounted)
{
    sender.send_universal_packet(note_on(0, 60));
    sender.send_universal_packet(note_on(3, 61));
    ASSERT_EQ(link.calls.size(), 2U);
    EXPECT_EQ(link.calls[0].packets, std::vector{note_on(0, 60)});
    EXPECT_EQ(link.calls[1].packets, std::vector{note_on(3, 61)});
    EXPECT_EQ(overloads, 1);
}

TEST_F(MidiThreadMidiSender, WithTheMirrorEachPacketAlsoGoesAsACountedCopyOnGroupThree)
{
    set_mirror(true);
    sender.send_universal_packet(note_on(0, 60));
    ASSERT_EQ(link.calls.size(), 2U);
    EXPECT_EQ(link.calls[0].packets, std::vector{note_on(0, 60)});
    EXPECT_EQ(link.calls[1].packets, std::vector{note_on(3, 60)});
    EXPECT_EQ(overloads, 1);

    link.calls.clear();
    std::vector<midi::universal_packet> span;
    // Groups alternate between 0 and 1 and notes run from 40 to 49, so the copies show that group
    // 3 replaces whichever group the original had.
    for (std::uint8_t i = 0; i < 10; ++i) {
        span.push_back(note_on(i % 2, 40 + i));
    }
    sender.send_universal_packets(span);
    // One call for the untouched span, then ten single copies in the span's order.
    ASSERT_EQ(link.calls.size(), 11U);
    EXPECT_EQ(link.calls[0].what, kind::packets);
    EXPECT_EQ(link.calls[0].packets, span);
    for (std::uint8_t i = 0; i < 10; ++i) {
        EXPECT_EQ(link.calls[1 + i].what, kind::packet);
        EXPECT_EQ(link.calls[1 + i].packets, std::vector{note_on(3, 40 + i)});
    }
    // One copy from the first send and ten from the span; the originals on groups 0 and 1 add
    // nothing.
    EXPECT_EQ(overloads, 11);

    set_mirror(false);
    sender.send_universal_packet(note_on(0, 60));
    EXPECT_EQ(link.calls.size(), 12U);
}

// The endpoint's answers to the host are stream messages: a copy "on group
// 3" would be another message.
TEST_F(MidiThreadMidiSender, UtilityAndStreamMessagesAreNeitherMirroredNorCounted)
{
    set_mirror(true);
    // The top four bits are the message type: F for a stream message, 0 for a utility message.
    const midi::universal_packet endpoint_info{{0xF0010101, 0x84000100, 0, 0}};
    const midi::universal_packet no_op{{0x00000000, 0, 0, 0}};
    sender.send_universal_packet(endpoint_info);
    sender.send_universal_packets(std::vector{no_op, endpoint_info});
    ASSERT_EQ(link.calls.size(), 2U);
    EXPECT_EQ(link.calls[0].packets, std::vector{endpoint_info});
    EXPECT_EQ(link.calls[1].packets, (std::vector{no_op, endpoint_info}));
    EXPECT_EQ(overloads, 0);
}

TEST_F(MidiThreadMidiSender, SystemExclusiveIsNeitherMirroredNorCounted)
{
    set_mirror(true);
    // Group 3 is the monitored group itself, so a count of zero shows that system-exclusive
    // messages are left out even there. The two sends cover the overload that takes the message
    // and the one that reads it.
    sender.send_sysex7(3, midi::sysex7{0x7E0000, {1, 2, 3}});
    const midi::sysex7 kept{0x7E0000, {4}};
    sender.send_sysex7(3, kept);
    ASSERT_EQ(link.calls.size(), 2U);
    EXPECT_EQ(link.calls[0].message, (midi::sysex7{0x7E0000, {1, 2, 3}}));
    EXPECT_EQ(link.calls[1].message, kept);
    EXPECT_EQ(overloads, 0);
}

TEST(MidiOutputQueueConsumer, HandsBatchesAndMessagesToTheLinkAsTheyCame)
{
    recording_midi_sender link;
    midi_output_queue_consumer consumer(link);
    // Two packets in one batch must arrive as one call, which is why three hand-overs give three
    // calls and not four.
    const std::vector batch{note_on(0, 1), note_on(0, 2)};
    consumer.handle_universal_packets(batch);
    consumer.handle_sysex7(1, midi::sysex7{0x7E0000, {9}});
    consumer.handle_universal_packet(note_on(0, 3));
    ASSERT_EQ(link.calls.size(), 3U);
    EXPECT_EQ(link.calls[0].what, kind::packets);
    EXPECT_EQ(link.calls[0].packets, batch);
    EXPECT_EQ(link.calls[1].group, 1);
    EXPECT_EQ(link.calls[2].packets, std::vector{note_on(0, 3)});
}

TEST(DinOverloadNotice, ShowsTheWarningForTheFirstSignalAndAfterTwoQuietSeconds)
{
    // Both lambdas capture by reference: moving `now` moves the notice's clock.
    std::chrono::steady_clock::time_point now{};
    std::vector<models::global_notification> shown;
    din_overload_notice notice([&](const models::global_notification& n) { shown.push_back(n); }, [&] { return now; });

    notice.signal();
    now += 1500ms;
    notice.signal();  // too soon after the first
    // One nanosecond short of two seconds after the second signal, though about 3.5 seconds after
    // the first: a suppressed signal also restarts the quiet time.
    now += 1999999999ns;
    notice.signal();  // too soon after the second
    // Exactly two seconds of quiet are enough, so the limit is inclusive and this signal shows the
    // second warning.
    now += 2s;
    notice.signal();
    ASSERT_EQ(shown.size(), 2U);

    const auto& record = shown.front();
    EXPECT_EQ(record.blocking_state, models::blocking_state::focus_releasable);
    EXPECT_EQ(record.notification.level, models::notification_level::error);
    EXPECT_EQ(record.notification.title, "MIDI output overload warning");
    EXPECT_EQ(record.notification.description, "MIDI DIN output is limited to 1000 messages per second");
    EXPECT_EQ(record.notification.url_message,
              "Please reduce midi output rate, disable the arp, or switch to USB MIDI");
    EXPECT_EQ(record.notification.url, std::nullopt);
}

}  // namespace
}  // namespace vq::odr::renderer
