#include "base/midi/midi_clock_parser.hpp"
#include "base/midi/notation_messages.hpp"
#include "base/testing/log_capture.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vq::midi_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Writes every report as a line of text.
class recording_observer : public midi_clock_parser::observer {
public:
    void on_start() override { events.push_back("start"); }
    void on_stop() override { events.push_back("stop"); }
    void on_continue() override { events.push_back("continue"); }
    void on_clock() override { events.push_back("clock"); }
    void on_tempo(float tempo) override { events.push_back(fmt::format("tempo {}", tempo)); }
    void on_bar_number(const bar_number& bar) override
    {
        events.push_back(fmt::format("bar {} {}", static_cast<int>(bar.kind), bar.value));
    }
    void on_time_signature(const time_signature& s, bool immediate) override
    {
        events.push_back(fmt::format("signature {}/{} {} {} {}", s.numerator, s.denominator, s.clocks_per_click,
                                     s.thirty_seconds_per_quarter, immediate));
    }
    void on_song_position(std::uint16_t position) override { events.push_back(fmt::format("position {}", position)); }

    std::vector<std::string> events;
};

midi::universal_packet system_packet(std::uint8_t status, std::uint8_t first = 0, std::uint8_t second = 0)
{
    return {{0x10000000u | std::uint32_t{status} << 16 | std::uint32_t{first} << 8 | second, 0, 0, 0}};
}

class midi_clock_parser_test : public ::testing::Test {
protected:
    // 24 clocks a quarter note at 120 beats per minute.
    static constexpr std::chrono::nanoseconds clock_at_120{20'833'333};

    void clock_after(std::chrono::nanoseconds interval)
    {
        now += interval;
        parser.handle_clock(now);
    }
    std::vector<std::string> take_events() { return std::exchange(observer->events, {}); }

    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>();
    midi_clock_parser parser{observer};
    std::chrono::steady_clock::time_point now{100s};
};

TEST_F(midi_clock_parser_test, steady_clocks_report_one_tempo)
{
    clock_after(0s);  // long after the epoch: only remembered
    EXPECT_THAT(take_events(), ElementsAre("clock"));
    clock_after(clock_at_120);
    EXPECT_THAT(take_events(), ElementsAre("tempo 120", "clock"));
    for (int i = 0; i < 30; ++i)
        clock_after(clock_at_120);
    EXPECT_EQ(take_events(), std::vector<std::string>(30, "clock"));
}

TEST_F(midi_clock_parser_test, a_gap_over_two_and_a_half_seconds_starts_afresh)
{
    clock_after(0s);
    clock_after(25ms);  // 100 beats per minute
    take_events();

    clock_after(3s);
    clock_after(25ms);  // the same tempo again: not reported
    EXPECT_THAT(take_events(), ElementsAre("clock", "clock"));

    clock_after(3s);
    clock_after(20ms);  // a new estimate from this interval alone
    EXPECT_THAT(take_events(), ElementsAre("clock", "tempo 125", "clock"));
}

TEST_F(midi_clock_parser_test, a_gap_of_exactly_two_and_a_half_seconds_is_an_interval)
{
    clock_after(0s);
    clock_after(2500ms);
    EXPECT_THAT(take_events(), ElementsAre("clock", "tempo 1", "clock"));
}

TEST_F(midi_clock_parser_test, the_tempo_follows_the_median_of_smoothed_values)
{
    clock_after(0s);
    clock_after(25ms);  // 100
    clock_after(20ms);  // smoothed (100 + 125) / 2 = 112.5; median of 100, 112.5 is 112.5
    clock_after(20ms);  // smoothed 118.75; median of three is 112.5
    EXPECT_THAT(take_events(), ElementsAre("clock", "tempo 100", "clock", "tempo 112.5", "clock", "clock"));
}

TEST_F(midi_clock_parser_test, clocks_in_the_same_microsecond_keep_the_tempo)
{
    clock_after(0s);
    clock_after(25ms);
    clock_after(400ns);
    clock_after(25ms);
    EXPECT_THAT(take_events(), ElementsAre("clock", "tempo 100", "clock", "clock", "clock"));
}

TEST_F(midi_clock_parser_test, without_hold_events_reach_the_observer_at_once)
{
    parser.handle_packet(system_packet(0xFA));
    parser.handle_packet(system_packet(0xFB));
    parser.handle_packet(system_packet(0xF2, 0x10, 0x01));
    parser.handle_sysex(make_bar_number_sysex(3));
    parser.handle_sysex(make_time_signature_sysex(3, 2, 24, 8, true));
    parser.handle_packet(system_packet(0xFC));
    EXPECT_THAT(take_events(), ElementsAre("start", "continue", "bar 3 3", "signature 3/2 24 8 true", "stop"));
}

TEST_F(midi_clock_parser_test, with_hold_events_wait_for_the_next_clock_in_order)
{
    parser.set_hold_until_clock(true);
    clock_after(0s);
    take_events();

    parser.handle_packet(system_packet(0xF2, 0x10, 0x01));  // passed on at once
    parser.handle_packet(system_packet(0xFA));
    parser.handle_sysex(make_bar_number_sysex(2));
    parser.handle_sysex(make_bar_number_sysex(1));  // replaces the earlier one
    parser.handle_sysex(make_time_signature_sysex(6, 3, 36, 8, false));
    EXPECT_THAT(take_events(), ElementsAre("position 144"));

    clock_after(clock_at_120);
    EXPECT_THAT(take_events(), ElementsAre("tempo 120", "signature 6/3 36 8 false", "bar 3 1", "start", "clock"));
    clock_after(clock_at_120);
    EXPECT_THAT(take_events(), ElementsAre("clock"));
}

TEST_F(midi_clock_parser_test, with_hold_a_stop_cancels_a_waiting_start)
{
    parser.set_hold_until_clock(true);
    parser.handle_packet(system_packet(0xFA));
    parser.handle_packet(system_packet(0xFB));
    parser.handle_packet(system_packet(0xFC));
    clock_after(0s);
    EXPECT_THAT(take_events(), ElementsAre("stop", "clock"));
}

TEST_F(midi_clock_parser_test, other_packets_are_ignored)
{
    parser.handle_packet({{0x20F80000, 0, 0, 0}});  // MIDI 1.0 channel voice
    parser.handle_packet({{0x40FA0000, 0, 0, 0}});  // MIDI 2.0 channel voice
    parser.handle_packet({{0x30FA0000, 0, 0, 0}});  // SysEx7
    parser.handle_packet(system_packet(0xFE));      // active sensing
    parser.handle_packet(system_packet(0xF2));      // song position without hold
    EXPECT_THAT(take_events(), IsEmpty());
}

TEST_F(midi_clock_parser_test, bar_number_kinds)
{
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases{
        {{0x00, 0x40}, "bar 0 0"},  {{0x7F, 0x3F}, "bar 1 0"}, {{0x7F, 0x7F}, "bar 2 -1"},
        {{0x00, 0x00}, "bar 2 0"},  {{0x01, 0x40}, "bar 2 -8191"}, {{0x01, 0x00}, "bar 3 1"},
        {{0x7E, 0x3F}, "bar 3 8190"},
    };
    for (const auto& [bytes, expected] : cases) {
        parser.handle_sysex({midi::universal_real_time, {0x00, 0x03, 0x01, bytes[0], bytes[1]}});
        EXPECT_THAT(take_events(), ElementsAre(expected));
    }
}

TEST_F(midi_clock_parser_test, malformed_notation_messages_are_logged_and_dropped)
{
    vq::testing::log_capture log;
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x03, 0x01, 0x01}});
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x03, 0x01, 0x01, 0x00, 0x00}});
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x03, 0x02, 0x04, 0x04, 0x02, 0x18}});
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x03, 0x02, 0x03, 0x04, 0x02, 0x18, 0x08}});
    EXPECT_THAT(take_events(), IsEmpty());
    EXPECT_THAT(
        log.lines(),
        ElementsAre(
            "error: handle_sysex: cannot parse bar number message: manufacturer: 8323072 size: 4 data: [0x7f, "
            "0x03, 0x01, 0x01]",
            "error: handle_sysex: cannot parse bar number message: manufacturer: 8323072 size: 6 data: [0x7f, "
            "0x03, 0x01, 0x01, 0x00, 0x00]",
            "error: handle_sysex: cannot parse time signature message: manufacturer: 8323072 size: 7 data: [0x7f, "
            "0x03, 0x02, 0x04, 0x04, 0x02, 0x18]",
            "error: handle_sysex: signature message has incorrect number of bytes: manufacturer: 8323072 size: 8 "
            "data: [0x7f, 0x03, 0x02, 0x03, 0x04, 0x02, 0x18, 0x08]"));
}

TEST_F(midi_clock_parser_test, compound_signatures_use_the_first)
{
    vq::testing::log_capture log;
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x03, 0x42, 0x06, 0x04, 0x02, 0x18, 0x08, 0x03, 0x03}});
    EXPECT_THAT(take_events(), ElementsAre("signature 4/2 24 8 false"));
    EXPECT_THAT(log.lines(),
                ElementsAre("warning: handle_sysex: ignoring compound time signatures: manufacturer: 8323072 size: "
                            "10 data: [0x7f, 0x03, 0x42, 0x06, 0x04, 0x02, 0x18, 0x08, 0x03, 0x03]"));

    log.clear();
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x03, 0x02, 0x04, 0x03, 0x02, 0x18, 0x08}});
    EXPECT_THAT(take_events(), ElementsAre("signature 3/2 24 8 true"));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(midi_clock_parser_test, other_sysex_messages_are_ignored)
{
    vq::testing::log_capture log;
    parser.handle_sysex({midi::universal_non_real_time, {0x7F, 0x03, 0x01, 0x01, 0x00}});
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x04, 0x01, 0x01, 0x00}});
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x03}});
    parser.handle_sysex({midi::universal_real_time, {0x7F, 0x03, 0x03, 0x01, 0x00}});
    EXPECT_THAT(take_events(), IsEmpty());
    EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace
}  // namespace vq::midi_support
