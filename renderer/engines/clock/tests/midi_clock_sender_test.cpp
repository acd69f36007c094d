#include "engines/clock/midi_clock_sender.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"
#include "engines/clock/midi_clock_transport_controller.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace midi_timing;
using vq::midi_support::testing::recording_midi_sender;

constexpr midi::universal_packet timing_clock{{0x13F80000, 0, 0, 0}};

midi::universal_packet bar_marker(std::uint8_t lsb, std::uint8_t msb)
{
    return {{0x33067F7F, 0x03010000u | (std::uint32_t{lsb} << 8) | msb, 0, 0}};
}

class MidiClockSender : public ::testing::Test {
protected:
    MidiClockSender()
    {
        sender->set_group(3);
        clock->add_observer(sender);
    }

    // Everything sent since the last call, flattened.
    std::vector<midi::universal_packet> sent()
    {
        std::vector<midi::universal_packet> packets;
        for (const auto& call : output->calls) {
            packets.insert(packets.end(), call.packets.begin(), call.packets.end());
        }
        output->calls.clear();
        return packets;
    }

    // Advances the running transport to `ticks` since its start, as the timer would.
    void advance_to_transport_tick(std::int64_t ticks)
    {
        clock->advance_to(clock->from_transport_ticks(ticks), true);
    }

    boost::asio::io_context context;
    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    std::shared_ptr<midi_clock> clock = std::make_shared<midi_clock>(context, output);
    std::shared_ptr<midi_clock_sender> sender = std::make_shared<midi_clock_sender>(clock);
    std::shared_ptr<midi_clock_transport_controller> request = clock->make_transport_controller();
};

TEST_F(MidiClockSender, SendsAClockEveryStepAndABarMarkerBeforeEachNewBar)
{
    sender->set_send_clock(true);
    request->start();
    EXPECT_EQ(sent(), std::vector{timing_clock});  // at once on start
    EXPECT_EQ(clock->pending_events(), 1U);

    advance_to_transport_tick(391);
    EXPECT_TRUE(sent().empty());
    advance_to_transport_tick(392);
    EXPECT_EQ(sent(), std::vector{timing_clock});

    // 24 a quarter, 96 a bar: the 97th after the start comes with bar 1.
    for (std::int64_t tick = 784; tick < 37632; tick += 392) {
        advance_to_transport_tick(tick);
    }
    EXPECT_EQ(sent().size(), 94U);
    advance_to_transport_tick(37632);
    EXPECT_EQ(sent(), (std::vector{bar_marker(0x01, 0x00), timing_clock}));

}

// A wake late by several steps, as on a busy board: the clocks of the steps
// it missed leave with the one of its own, in one call, so that a receiver
// counting them stays in step.
TEST_F(MidiClockSender, ALateWakeSendsTheClocksItMissed)
{
    sender->set_send_clock(true);
    request->start();
    sent();
    advance_to_transport_tick(5 * 392 + 10);
    ASSERT_EQ(output->calls.size(), 1U);
    EXPECT_EQ(sent(), std::vector(5, timing_clock));
    advance_to_transport_tick(6 * 392);
    EXPECT_EQ(sent(), std::vector{timing_clock});

    // Over a bar line the new bar's marker comes before its first clock.
    advance_to_transport_tick(37632 - 392);
    sent();
    advance_to_transport_tick(37632 + 2 * 392);
    EXPECT_EQ(sent(), (std::vector{bar_marker(0x01, 0x00), timing_clock, timing_clock, timing_clock}));

    // Past a quarter note it is a jump: one clock.
    advance_to_transport_tick(37632 + 2 * 392 + 9408 + 392);
    EXPECT_EQ(sent(), std::vector{timing_clock});
}

TEST_F(MidiClockSender, ALateWakeKeepsTheGridOfShortBars)
{
    sender->set_send_clock(true);
    request->start();
    clock->set_time_signature(make_time_signature(3, 64));  // 1764 ticks a bar: 4.5 steps
    sent();
    // Boundaries 392, 784, 1176, 1568, then bar 1 at 1764 and 2156.
    advance_to_transport_tick(2156);
    EXPECT_EQ(sent(), (std::vector{timing_clock, timing_clock, timing_clock, timing_clock, bar_marker(0x01, 0x00),
                                   timing_clock, timing_clock}));
}

TEST_F(MidiClockSender, AGroupPastFifteenKeepsTheClocksAndBarMarkersTypes)
{
    sender->set_group(19);
    sender->set_send_clock(true);
    request->start();
    EXPECT_EQ(sent(), std::vector{timing_clock});
    for (std::int64_t tick = 392; tick < 37632; tick += 392) {
        advance_to_transport_tick(tick);
    }
    sent();
    advance_to_transport_tick(37632);
    EXPECT_EQ(sent(), (std::vector{bar_marker(0x01, 0x00), timing_clock}));
}

TEST_F(MidiClockSender, TheGridStartsAgainAtEveryBarLine)
{
    sender->set_send_clock(true);
    request->start();
    clock->set_time_signature(make_time_signature(3, 64));  // 1764 ticks a bar: 4.5 steps
    sent();
    for (std::int64_t tick = 392; tick <= 1568; tick += 392) {
        advance_to_transport_tick(tick);
    }
    EXPECT_EQ(sent().size(), 4U);
    advance_to_transport_tick(1764);  // the bar line, not a multiple of 392
    EXPECT_EQ(sent(), (std::vector{bar_marker(0x01, 0x00), timing_clock}));
    advance_to_transport_tick(1764 + 392);
    EXPECT_EQ(sent(), std::vector{timing_clock});
}

TEST_F(MidiClockSender, BarsPast8191AreSentAs8191)
{
    sender->set_send_clock(true);
    request->start();
    sent();
    advance_to_transport_tick(9000LL * 37632);
    EXPECT_EQ(sent(), (std::vector{bar_marker(0x7F, 0x3F), timing_clock}));
}

TEST_F(MidiClockSender, ContinuingSendsAClockAtOnceLikeStarting)
{
    sender->set_send_clock(true);
    request->start();
    advance_to_transport_tick(500);
    sent();
    request->resume();
    EXPECT_EQ(sent(), std::vector{timing_clock});
    advance_to_transport_tick(784);
    EXPECT_EQ(sent(), std::vector{timing_clock});
}

TEST_F(MidiClockSender, WithSendingOffNothingIsSentOrScheduled)
{
    request->start();
    advance_to_transport_tick(392 * 3);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(clock->pending_events(), 0U);
}

}  // namespace
}  // namespace vq::odr::renderer
