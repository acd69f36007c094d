/*
 * Feeds MIDI packets to an arpeggiator engine and compares the words it sends, and the clock tick
 * at which they leave, with what each setting should give. Most tests follow one path: enable()
 * hands over the settings, process() or process_packets() presses keys, take() collects what left
 * at once, and run_until() moves the clock by hand and collects the rest. The fixture's `seen` and
 * `origin` tie these together: a test sets `origin` and empties the sender with take() before it
 * runs the clock, or the times and words would not line up. One test lets the clock run in real
 * time instead.
 */
#include "engines/arpeggiator/arpeggiator_engine.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"
#include "base/testing/log_capture.hpp"
#include "engines/clock/midi_clock_transport_controller.hpp"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

using models::arpeggiator_rate;
using models::arpeggiator_type;
using vq::midi_support::testing::recording_midi_sender;

// Ticks in a sixteenth. A quarter is four of them, 9408 ticks, so at 120 beats a minute a step
// takes 125 ms. The half-step and quarter-step times in the tests, 1176 and 588, come out whole.
constexpr std::int64_t sixteenth = 2352;

// Builds a MIDI 1.0 channel voice message as one packet word: type 2 and the group in the top
// byte, then status and channel, key, velocity. note_on(0, 60, 100) is 0x20903C64, and group 3
// makes it 0x23903C64. Arguments are not masked, so a channel or group above 15 would spill into
// its neighbour.
std::uint32_t note_on(std::uint8_t channel, std::uint8_t note, std::uint8_t velocity, std::uint8_t group = 0)
{
    return 0x20900000U | (std::uint32_t{group} << 24) | (std::uint32_t{channel} << 16) | (std::uint32_t{note} << 8) |
        velocity;
}

// The release velocity is fixed at 64, so comparing whole words also pins the velocity of the
// note-offs the engine makes itself. note_off(0, 60) is 0x20803C40.
std::uint32_t note_off(std::uint8_t channel, std::uint8_t note, std::uint8_t group = 0)
{
    return 0x20800000U | (std::uint32_t{group} << 24) | (std::uint32_t{channel} << 16) | (std::uint32_t{note} << 8) |
        64;
}

// A universal packet has room for four words; the messages used here fill just the first, which is
// also the one the tests compare.
midi::universal_packet packet(std::uint32_t word)
{
    return {{word, 0, 0, 0}};
}

// A sender that records and can act inside a send, as the DIN overload
// monitor does.
class hooked_sender : public recording_midi_sender {
public:
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        // Recording comes before the hook, so a hook that changes the engine cannot lose the
        // packets that triggered it, and anything it causes to be sent is recorded after them.
        recording_midi_sender::send_universal_packets(packets);
        if (on_send) {
            on_send(packets);
        }
    }
    void send_universal_packet(const midi::universal_packet& packet) override
    {
        recording_midi_sender::send_universal_packet(packet);
        if (on_send) {
            on_send({&packet, 1});
        }
    }
    std::function<void(std::span<const midi::universal_packet>)> on_send;
};

// Holds an engine on a clock that moves only when a test calls advance_to(): nothing here runs the
// io_context, so results do not depend on the speed of the machine.
class ArpeggiatorEngine : public ::testing::Test {
protected:
    ArpeggiatorEngine() { clock->set_tempo(120.0F); }

    // The common settings: a step of 2352 ticks whose notes last 1176. Tests change single fields
    // of the returned copy and pass it to enable().
    static arpeggiator_engine_settings sixteenths(arpeggiator_type type = arpeggiator_type::up)
    {
        arpeggiator_engine_settings settings;
        settings.type = type;
        settings.rate = arpeggiator_rate::sixteenth;
        settings.gate = 0.5F;
        return settings;
    }

    // Passing false for `on` keeps the engine settings in the record and just switches the
    // arpeggiator off, which is how the tests disable it.
    void enable(const arpeggiator_engine_settings& settings, bool on = true)
    {
        arpeggiator_settings record;
        record.enabled = on;
        record.engine = settings;
        engine.update_settings(record);
    }

    // The words sent since the last call.
    std::multiset<std::uint32_t> take()
    {
        // A multiset ignores the order in which words leave but still counts duplicates, so a note
        // sent twice does not pass for one. `seen` remembers how many calls were read; the
        // sender's own record is left to grow.
        std::multiset<std::uint32_t> words;
        for (; seen < out->calls.size(); ++seen) {
            for (const auto& p : out->calls[seen].packets) {
                words.insert(p.words[0]);
            }
        }
        return words;
    }

    // Advances the clock to each time in turn; what leaves at each time, as a set.
    std::map<std::int64_t, std::multiset<std::uint32_t>> run_until(std::int64_t end)
    {
        // Keys are ticks since `origin`, and quiet ticks get no entry, so comparing the whole map
        // also proves that nothing was sent in between. The run ends at `end` or as soon as the
        // clock has no events left, in which case the position stays short of `end`.
        std::map<std::int64_t, std::multiset<std::uint32_t>> timeline;
        while (clock->pending_events() > 0) {
            // The next due time is found by stepping: events lie on whole ticks.
            std::int64_t next = clock->position() + 1;
            // One tick at a time, so that words due at different ticks are not lumped together
            // under a later one. Words not yet taken before the call would be booked on the first
            // tick stepped to.
            while (next <= end) {
                clock->advance_to(next, true);
                auto words = take();
                if (!words.empty()) {
                    timeline[next - origin] = std::move(words);
                    break;
                }
                next += 1;
            }
            if (next > end) {
                break;
            }
        }
        return timeline;
    }

    // The order of these members matters: the clock is built from `midi` and `out`, and the engine
    // from the clock. Destruction runs the other way, so the engine goes before the clock it uses.
    boost::asio::io_context midi;
    std::shared_ptr<hooked_sender> out = std::make_shared<hooked_sender>();
    std::shared_ptr<midi_clock> clock = std::make_shared<midi_clock>(midi, out);
    arpeggiator_engine engine{clock};
    std::size_t seen = 0;
    std::int64_t origin = 0;
};

TEST_F(ArpeggiatorEngine, AChordAtSixteenthsPlaysAscendingStepsWithHalfStepNotes)
{
    enable(sixteenths());
    // The keys come out of order and in one call. The first step plays 60 although 67 was pressed
    // first, so the whole batch must be taken in before a step is played.
    const midi::universal_packet chord[] = {packet(note_on(0, 67, 100)), packet(note_on(0, 60, 100)),
                                            packet(note_on(0, 64, 100))};
    engine.process_packets(chord);
    origin = clock->position();
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_on(0, 60, 100)})) << "the first step plays at once";

    // Step n starts at n * 2352 and its note-off follows 1176 later. The window closes on the
    // fifth step, at 9408, which leaves the note-off of 64 still to come at 10584.
    const auto timeline = run_until(origin + 4 * sixteenth);
    const std::map<std::int64_t, std::multiset<std::uint32_t>> expected{
        {sixteenth / 2, {note_off(0, 60)}},
        {sixteenth, {note_on(0, 64, 100)}},
        {sixteenth * 3 / 2, {note_off(0, 64)}},
        {2 * sixteenth, {note_on(0, 67, 100)}},
        {sixteenth * 5 / 2, {note_off(0, 67)}},
        {3 * sixteenth, {note_on(0, 60, 100)}},
        {sixteenth * 7 / 2, {note_off(0, 60)}},
        {4 * sixteenth, {note_on(0, 64, 100)}},
    };
    EXPECT_EQ(timeline, expected);
    EXPECT_TRUE(engine.running());

    // The last key released stops the steps; the scheduled note-off still comes.
    const midi::universal_packet release[] = {packet(note_off(0, 60)), packet(note_off(0, 64)),
                                              packet(note_off(0, 67))};
    engine.process_packets(release);
    EXPECT_FALSE(engine.running());
    EXPECT_TRUE(take().empty());
    // The window reaches past ticks 11760 and 14112, where the next two steps would have been, so
    // a step that survived the release would show up in the map.
    EXPECT_EQ(run_until(origin + 6 * sixteenth),
              (std::map<std::int64_t, std::multiset<std::uint32_t>>{{sixteenth * 9 / 2, {note_off(0, 64)}}}));
}

// What a sender got, and when.
class timing_sender final : public recording_midi_sender {
public:
    // Stamps each packet on arrival and does not fill the base class's record. The single-packet
    // overload goes through here too, so `sent` holds both kinds in order of arrival.
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        for (const auto& p : packets) {
            sent.emplace_back(p.words[0], std::chrono::steady_clock::now());
        }
    }
    void send_universal_packet(const midi::universal_packet& packet) override { send_universal_packets({&packet, 1}); }
    std::vector<std::pair<std::uint32_t, std::chrono::steady_clock::time_point>> sent;
};

// Here the clock's own timer drives the steps through the io_context, where the other tests move
// the clock by hand. The bounds are therefore wide and in milliseconds.
TEST(ArpeggiatorEngineOnTheTimerfd, StepsComeASixteenthApartWithHalfStepNotes)
{
    using namespace std::chrono_literals;
    boost::asio::io_context midi;
    auto out = std::make_shared<timing_sender>();
    // The steps keep the clock's grid, which may begin before the first step.
    const auto grid_start = std::chrono::steady_clock::now();
    auto clock = std::make_shared<midi_clock>(midi, out);
    clock->set_tempo(120.0F);
    arpeggiator_engine engine{clock};
    arpeggiator_engine_settings settings;
    settings.rate = arpeggiator_rate::sixteenth;
    settings.gate = 0.5F;
    engine.update_settings({true, settings});
    const midi::universal_packet chord[] = {packet(note_on(0, 64, 100)), packet(note_on(0, 60, 100))};
    engine.process_packets(chord);
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    // Eight words are four notes with their note-offs. The deadline and the 100 ms slices keep a
    // clock that delivers nothing from hanging the test; the ASSERT after the loop then fails
    // before `sent` is indexed.
    while (out->sent.size() < 8 && std::chrono::steady_clock::now() < deadline) {
        midi.run_one_for(100ms);
    }
    ASSERT_GE(out->sent.size(), 8U);
    // 125 ms a step, 62.5 ms a note; a loaded machine may deliver late (a
    // late note-on shortens its note), never early.
    for (std::size_t step = 0; step < 4; ++step) {
        const std::uint8_t key = step % 2 == 0 ? 60 : 64;
        // With a gate of half a step a note ends before the next begins, so note-ons sit at even
        // places and their note-offs right behind them.
        const auto& [on, on_time] = out->sent[2 * step];
        const auto& [off, off_time] = out->sent[2 * step + 1];
        EXPECT_EQ(on, note_on(0, key, 100)) << step;
        EXPECT_EQ(off, note_off(0, key)) << step;
        EXPECT_GT(off_time - on_time, 20ms) << step;
        EXPECT_LT(off_time - on_time, 125ms) << step;
    }
    // A late first step shortens the span to the fourth, so the fourth is
    // measured from the grid.
    EXPECT_GE(out->sent[6].second - grid_start, 370ms);
    // The fourth step is three steps after the first, 375 ms at this tempo. The lower bound leaves
    // 5 ms of slack and this one 225 ms for late delivery.
    EXPECT_LT(out->sent[6].second - out->sent[0].second, 600ms);
}

TEST_F(ArpeggiatorEngine, NewSettingsContinueTheSequenceUntilTheTypeChanges)
{
    enable(sixteenths());
    const midi::universal_packet chord[] = {packet(note_on(0, 60, 100)), packet(note_on(0, 64, 100)),
                                            packet(note_on(0, 67, 100))};
    engine.process_packets(chord);
    origin = clock->position();
    take();
    auto settings = sixteenths();
    settings.gate = 0.25F;
    enable(settings);
    // The note already sounding keeps the end planned with the old gate, tick 1176. The next step
    // plays 64 and not 60 again, which shows that the sequence went on.
    EXPECT_EQ(run_until(origin + sixteenth), (std::map<std::int64_t, std::multiset<std::uint32_t>>{
                                                 {sixteenth / 2, {note_off(0, 60)}},
                                                 {sixteenth, {note_on(0, 64, 100)}},
                                             }));
    // A new type builds a new generator: down starts from the top.
    settings.type = arpeggiator_type::down;
    enable(settings);
    const auto timeline = run_until(origin + 3 * sixteenth);
    // The step at 2352 was the first to use the gate of 0.25: 588 ticks later is 2940, five
    // quarters of a step.
    EXPECT_EQ(timeline.at(sixteenth * 5 / 4), (std::multiset<std::uint32_t>{note_off(0, 64)}));
    EXPECT_EQ(timeline.at(2 * sixteenth), (std::multiset<std::uint32_t>{note_on(0, 67, 100)}));
    // This is the line that tells the two types apart. Going up from 64 would also have given 67
    // at the step before, but then 60 here; a new descent gives 64.
    EXPECT_EQ(timeline.at(3 * sixteenth), (std::multiset<std::uint32_t>{note_on(0, 64, 100)}));
}

TEST_F(ArpeggiatorEngine, TheRhythmPatternChangesWithItsNumberPresenceAndTripletClassOnly)
{
    // One key held; each step is '1' when it plays and '0' when it rests.
    const auto steps = [this](std::initializer_list<std::int64_t> lengths) {
        std::string played;
        for (const std::int64_t length : lengths) {
            // Jumps a whole step at once, so a note-off from the step before may be among the
            // words taken. The status nibble is checked for that reason: just a note-on counts as
            // played.
            clock->advance_to(clock->position() + length, true);
            const auto words = take();
            played += std::any_of(words.begin(), words.end(), [](std::uint32_t w) { return (w & 0xF00000U) == 0x900000U; })
                ? '1'
                : '0';
        }
        return played;
    };
    // Two thirds of a straight sixteenth: 2352 * 2 / 3.
    constexpr std::int64_t triplet_sixteenth = 1568;
    auto settings = sixteenths();
    settings.sequence_number = 0;  // 1011010110101101
    enable(settings);
    engine.process(packet(note_on(0, 60, 100)));
    EXPECT_EQ(take().count(note_on(0, 60, 100)), 1U) << "the pattern's first step plays at once";
    // The key press used up step 0, so these are steps 1 to 5 and the place is now 6.
    EXPECT_EQ(steps({sixteenth, sixteenth, sixteenth, sixteenth, sixteenth}), "01101");

    // Another gate keeps the pattern where it is.
    settings.gate = 0.25F;
    enable(settings);
    // Steps 6 to 9 of the same pattern. A pattern started afresh would have given 1011.
    EXPECT_EQ(steps({sixteenth, sixteenth, sixteenth, sixteenth}), "0110");

    // Another number: its pattern from the same place (1011010101011010).
    settings.sequence_number = 1;
    enable(settings);
    // Steps 10 to 13 of the new pattern. The old one has 1011 there, and the new one also begins
    // with 1011, so 0110 shows both the change of pattern and the kept place.
    EXPECT_EQ(steps({sixteenth, sixteenth, sixteenth, sixteenth}), "0110");

    // No pattern: every step plays, and the place stays.
    settings.sequence_number.reset();
    enable(settings);
    // The place stays at 14 while there is no pattern, which is what makes the next part start
    // over: 14 lies past the end of a 12-step pattern.
    EXPECT_EQ(steps({sixteenth, sixteenth, sixteenth}), "111");

    // Back at a triplet rate: the 12-step pattern (101010110101), from its
    // start since the place lies past its end. The step already planned
    // keeps its length.
    settings.sequence_number = 1;
    settings.rate = arpeggiator_rate::sixteenth_triplet;
    enable(settings);
    // The first length is still a straight sixteenth because that step was planned before the rate
    // changed; the triplet length applies from the step after it.
    EXPECT_EQ(steps({sixteenth, triplet_sixteenth, triplet_sixteenth, triplet_sixteenth}), "1010");
}

TEST_F(ArpeggiatorEngine, NoteRepeatPlaysTheChordOnEveryStepOnTheOutputGroup)
{
    engine.set_output_group(3);
    arpeggiator_settings record;
    record.enabled = true;
    // The record also accepts note repeat settings. The engine turns them into its own kind with
    // the chord type, as the next check shows, and the 0.5 appears below as note-offs half a step
    // in.
    record.engine = note_repeat_engine_settings{arpeggiator_rate::sixteenth, 0.0F, 0.5F, false};
    engine.update_settings(record);
    EXPECT_EQ(engine.settings().type, arpeggiator_type::chord);
    const midi::universal_packet chord[] = {packet(note_on(0, 60, 100)), packet(note_on(0, 64, 90))};
    engine.process_packets(chord);
    origin = clock->position();
    // The keys were pressed on group 0, yet the notes leave on group 3. The note-offs below must
    // carry the same group, or a receiver would not match them to their notes.
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_on(0, 60, 100, 3), note_on(0, 64, 90, 3)}));
    const auto timeline = run_until(origin + sixteenth);
    EXPECT_EQ(timeline.at(sixteenth / 2), (std::multiset<std::uint32_t>{note_off(0, 60, 3), note_off(0, 64, 3)}));
    EXPECT_EQ(timeline.at(sixteenth), (std::multiset<std::uint32_t>{note_on(0, 60, 100, 3), note_on(0, 64, 90, 3)}));
}

TEST_F(ArpeggiatorEngine, DynamicScalesVelocitiesAndItsThresholdKeepsTheQuietestKeysOut)
{
    auto settings = sixteenths(arpeggiator_type::chord);
    settings.dynamic = 0.5F;
    enable(settings);
    const midi::universal_packet keys[] = {packet(note_on(0, 60, 1)), packet(note_on(0, 62, 2)),
                                           packet(note_on(0, 64, 100)), packet(note_on(0, 65, 127))};
    engine.process_packets(keys);
    // At 0.5 the velocity 1 is left out altogether, 2 becomes 1, 100 becomes 50, and 127, whose
    // half is 63.5, becomes 64.
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_on(0, 62, 1), note_on(0, 64, 50), note_on(0, 65, 64)}));

    // Dynamic 0.7 lets velocity 1 through at a computed velocity of 0: it is
    // sent as 1, since a MIDI 1.0 note-on of velocity 0 is a note-off.
    boost::asio::io_context context;
    // A second engine on its own clock, but with the same sender, so take() sees its words as
    // well. That clock need not be moved, since the first step leaves during process().
    arpeggiator_engine other{std::make_shared<midi_clock>(context, out)};
    settings.dynamic = 0.7F;
    arpeggiator_settings record;
    record.enabled = true;
    record.engine = settings;
    other.update_settings(record);
    other.process(packet(note_on(1, 60, 1)));
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_on(1, 60, 1)}));
}

TEST_F(ArpeggiatorEngine, PacketsNotTakenPassAtOnceOnTheOutputGroup)
{
    engine.set_output_group(5);
    auto settings = sixteenths();
    settings.min_key = 48;
    settings.max_key = 72;
    enable(settings);
    // The input groups differ, 0 and 2, and each word comes out with 5 in the group nibble and the
    // rest unchanged: 0x22D03000 becomes 0x25D03000. Key 80 lies above max_key, so both its press
    // and its release pass and it is not counted as held.
    engine.process(packet(0x20B00740));  // control change
    engine.process(packet(0x22D03000));  // channel pressure
    engine.process(packet(note_on(0, 80, 90)));
    engine.process(packet(note_off(0, 80)));
    engine.process(packet(0x10F80000));  // timing clock
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{0x25B00740, 0x25D03000, note_on(0, 80, 90, 5), note_off(0, 80, 5),
                                                    0x15F80000}));
    EXPECT_EQ(engine.held_notes().size(), 0U);
    EXPECT_FALSE(engine.running());

    // A key pressed in range and released after the range was narrowed still releases.
    engine.process(packet(note_on(0, 70, 90)));
    settings.max_key = 60;
    enable(settings);
    // Drops the first step's note-on for 70. The clock does not move after this, so the note's
    // planned note-off is not due, and a release passed on would be the only word left to see.
    take();
    engine.process(packet(note_off(0, 70)));
    EXPECT_EQ(engine.held_notes().size(), 0U);
    EXPECT_FALSE(engine.running());
    EXPECT_TRUE(take().empty()) << "the release was taken, not passed on";
}

TEST_F(ArpeggiatorEngine, HoldLatchesReleasedKeysUntilANewKeyOfTheChannel)
{
    auto settings = sixteenths();
    settings.hold = true;
    enable(settings);
    engine.process(packet(note_on(0, 60, 100)));
    engine.process(packet(note_on(0, 64, 100)));
    engine.process(packet(note_off(0, 60)));
    engine.process(packet(note_off(0, 64)));
    EXPECT_TRUE(engine.running()) << "released keys keep playing";
    EXPECT_EQ(engine.held_notes().size(), 2U);

    engine.process(packet(note_on(0, 67, 100)));
    // The two latched notes are gone and 67 alone is left. Without hold's drop rule the count
    // would be 3.
    EXPECT_EQ(engine.held_notes().size(), 1U) << "a new key drops the latched notes";
    EXPECT_TRUE(engine.held_notes()[0].is_held(67));

    // A key still down stays when another key drops the latched ones.
    engine.process(packet(note_on(0, 69, 100)));
    engine.process(packet(note_off(0, 67)));
    engine.process(packet(note_on(0, 71, 100)));
    // Key 67 was latched by its release and dropped by the press of 71. Key 69 was still down, so
    // 69 and 71 remain.
    EXPECT_EQ(engine.held_notes().size(), 2U);
    EXPECT_TRUE(engine.held_notes()[0].is_held(69));

    // Hold switched off releases the latched notes but leaves the steps running.
    settings.hold = false;
    // The release goes in before enable(), while the engine still has hold on; the line above
    // changed just the local copy. So 71 is latched first and then let go by the new settings,
    // leaving 69, which is still down.
    engine.process(packet(note_off(0, 71)));
    enable(settings);
    EXPECT_EQ(engine.held_notes().size(), 1U);
    EXPECT_TRUE(engine.running());
}

// A plain TEST, because the fixture would build its engine before the body could set the
// environment variable.
TEST(ArpeggiatorEngineAlternativeHold, PressingAHeldKeyAgainRemovesItAndTheLastRemovalStops)
{
    ::setenv("TARN_ENABLE_ALTERNATIVE_NOTE_REPEAT_HOLD_MODE", "1", 1);
    boost::asio::io_context midi;
    auto out = std::make_shared<recording_midi_sender>();
    auto clock = std::make_shared<midi_clock>(midi, out);
    // Built between setting and clearing the variable, so the mode has to be picked up during
    // construction and kept from then on. Clearing it right away leaves engines built by later
    // tests in the normal mode.
    arpeggiator_engine engine{clock};
    ::unsetenv("TARN_ENABLE_ALTERNATIVE_NOTE_REPEAT_HOLD_MODE");

    arpeggiator_engine_settings settings;
    settings.rate = arpeggiator_rate::sixteenth;
    settings.hold = true;
    engine.update_settings({true, settings});
    engine.process(packet(note_on(0, 60, 100)));
    engine.process(packet(note_on(0, 64, 100)));
    engine.process(packet(note_off(0, 60)));
    engine.process(packet(note_off(0, 64)));
    EXPECT_EQ(engine.held_notes().size(), 2U) << "releasing changes nothing";
    // In this mode a press toggles the key. The first press of 60 added it and the release did
    // nothing, so this one takes it out and leaves 64.
    engine.process(packet(note_on(0, 60, 100)));
    EXPECT_EQ(engine.held_notes().size(), 1U);
    EXPECT_TRUE(engine.running());
    engine.process(packet(note_on(0, 64, 100)));
    EXPECT_EQ(engine.held_notes().size(), 0U);
    // Both keys are physically down at this point. What stops the steps is the empty set of held
    // notes, not the state of the keyboard.
    EXPECT_FALSE(engine.running());
}

TEST_F(ArpeggiatorEngine, EnablingWithKeysDownTakesThemOverAndDisablingHandsThemBack)
{
    engine.process(packet(note_on(0, 60, 100)));
    engine.process(packet(note_on(0, 64, 80)));
    EXPECT_TRUE(take().empty()) << "disabled: tables only";

    enable(sixteenths());
    origin = clock->position();
    // Both keys get a note-off when the arpeggio takes them over, and the first step then sounds
    // the lowest one again in the same tick. Key 64 stays silent until its own step.
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_off(0, 60), note_off(0, 64), note_on(0, 60, 100)}));

    // C4 sounds from the arpeggio, E4 does not: C4 keeps sounding as the held
    // key (its note-off is cancelled), E4 gets its note-on back.
    enable(sixteenths(), false);
    // Key 64 returns with the velocity it was pressed with, 80, so the engine has to keep
    // velocities along with the keys.
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_on(0, 64, 80)}));
    EXPECT_FALSE(engine.running());
    // Covers tick 1176, where the first step's note-off had been planned. If it were not
    // cancelled, it would silence a key the player is still holding.
    EXPECT_TRUE(run_until(origin + 2 * sixteenth).empty());
}

TEST_F(ArpeggiatorEngine, DisablingSendsANoteOffForALatchedNoteThatSounds)
{
    auto settings = sixteenths();
    settings.hold = true;
    enable(settings);
    engine.process(packet(note_on(0, 60, 100)));
    engine.process(packet(note_off(0, 60)));
    take();
    enable(settings, false);
    // No key is down, so there is nothing to hand the note back to. It ends at once instead of
    // waiting for tick 1176.
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_off(0, 60)}));
    EXPECT_EQ(engine.held_notes().size(), 0U);
}

TEST_F(ArpeggiatorEngine, ALateKeySoundsAtOnceAndEndsWithTheFirstStep)
{
    enable(sixteenths());
    engine.process(packet(note_on(0, 60, 100)));
    origin = clock->position();
    take();
    engine.process(packet(note_on(1, 72, 90)));
    // Channel 1 had nothing playing, so its key need not wait for the grid although the first step
    // has already left. Its note shares that step's end: both note-offs come at 1176.
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_on(1, 72, 90)}));
    const auto timeline = run_until(origin + sixteenth);
    EXPECT_EQ(timeline.at(sixteenth / 2), (std::multiset<std::uint32_t>{note_off(0, 60), note_off(1, 72)}));
    // From the second step on the channels play side by side, each going through its own keys:
    // channel 0 has just 60 and channel 1 just 72.
    EXPECT_EQ(timeline.at(sixteenth), (std::multiset<std::uint32_t>{note_on(0, 60, 100), note_on(1, 72, 90)}));

    // A second key on a channel that already plays waits for the step.
    engine.process(packet(note_on(1, 74, 90)));
    EXPECT_TRUE(take().empty());
}

TEST_F(ArpeggiatorEngine, WithARunningTransportTheFirstStepWaitsForTheNextBeat)
{
    auto other = clock->make_transport_controller();
    other->start();
    const auto start = clock->transport_start();
    // A thousand ticks into the first beat, so that "now" and "on the beat" differ: the first step
    // has 8408 ticks to wait.
    clock->advance_to(start + 1000, true);
    enable(sixteenths());
    engine.process(packet(note_on(0, 60, 100)));
    EXPECT_TRUE(take().empty());
    // Times count from the start of the transport here, not from the key press, so a beat falls on
    // a multiple of 9408.
    origin = start;
    const auto timeline = run_until(start + 9408 + sixteenth);
    // Stops the test if no step came, since begin() of an empty map must not be dereferenced
    // below.
    ASSERT_FALSE(timeline.empty());
    EXPECT_EQ(timeline.begin()->first, 9408) << "the next quarter";
    EXPECT_EQ(timeline.begin()->second, (std::multiset<std::uint32_t>{note_on(0, 60, 100)}));
    EXPECT_EQ(timeline.at(9408 + sixteenth / 2), (std::multiset<std::uint32_t>{note_off(0, 60)}));
    other->stop();
}

TEST_F(ArpeggiatorEngine, PressureBeforeANoteSoundsFollowsItsNextNoteOn)
{
    auto settings = sixteenths();
    enable(settings);
    engine.process(packet(note_on(0, 60, 100)));
    engine.process(packet(note_on(0, 64, 100)));
    origin = clock->position();
    take();
    // Polyphonic key pressure: 0x40 is key 64 with pressure 0x50, and 0x3C below is key 60 with
    // 0x20. The first step sounds 60, so one key of each kind is tried.
    engine.process(packet(0x20A04050));  // E4 has not sounded yet
    engine.process(packet(0x20A03C20));  // C4 sounds now
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{0x20A03C20}));
    const auto timeline = run_until(origin + sixteenth);
    // The pressure for 64 was kept until the step that plays it and leaves in the same tick. Sent
    // earlier, it would have addressed a key that was not sounding.
    EXPECT_EQ(timeline.at(sixteenth), (std::multiset<std::uint32_t>{note_on(0, 64, 100), 0x20A04050}));

    // While stopped, pressure is dropped.
    arpeggiator_engine stopped{clock};
    stopped.update_settings({true, settings});
    stopped.process(packet(0x20A04050));
    EXPECT_TRUE(take().empty());
}

TEST_F(ArpeggiatorEngine, AStepWhoseKeyStillSoundsEndsItFirst)
{
    auto settings = sixteenths(arpeggiator_type::chord);
    settings.gate = 1.5F;
    enable(settings);
    engine.process(packet(note_on(0, 60, 100)));
    origin = clock->position();
    take();
    const auto timeline = run_until(origin + sixteenth);
    ASSERT_EQ(timeline.size(), 1U);
    // A gate of 1.5 plans the note-off for tick 3528, but the step at 2352 plays the same key
    // again. The note-off is brought forward to that tick, so the old note is ended before the new
    // one starts.
    EXPECT_EQ(timeline.at(sixteenth), (std::multiset<std::uint32_t>{note_off(0, 60), note_on(0, 60, 100)}));
}

TEST_F(ArpeggiatorEngine, ManyNotesOfAChannelInOneStepLeaveInChunksWithoutLoss)
{
    auto settings = sixteenths(arpeggiator_type::chord);
    // The long gate keeps all the notes sounding into the next step, which then has to send both
    // kinds of message for each key: the largest burst this chord can cause.
    settings.gate = 1.5F;
    enable(settings);
    std::vector<midi::universal_packet> keys;
    // Keys 10 to 109, a hundred in all, on one channel.
    for (std::uint8_t note = 10; note < 110; ++note) {
        keys.push_back(packet(note_on(0, note, 100)));
    }
    engine.process_packets(keys);
    origin = clock->position();
    EXPECT_EQ(take().size(), 100U);
    const auto timeline = run_until(origin + sixteenth);
    EXPECT_EQ(timeline.at(sixteenth).size(), 200U) << "a note-off and a note-on for each";
}

TEST_F(ArpeggiatorEngine, AResetFromWithinItsOwnSendIsSafe)
{
    enable(sixteenths(arpeggiator_type::chord));
    // reset() runs while process_packets() is still on the stack and sending, so the engine must
    // not go on using the keys or the sequence it held before the send.
    out->on_send = [this](auto) { engine.reset(); };
    const midi::universal_packet chord[] = {packet(note_on(0, 60, 100)), packet(note_on(0, 64, 100)),
                                            packet(note_on(2, 67, 100))};
    engine.process_packets(chord);
    origin = clock->position();
    out->on_send = nullptr;
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(engine.held_notes().size(), 0U);
    // The first step leaves as one batch; the notes sent keep their
    // note-offs and no further step comes.
    EXPECT_EQ(take(), (std::multiset<std::uint32_t>{note_on(0, 60, 100), note_on(0, 64, 100), note_on(2, 67, 100)}));
    EXPECT_EQ(run_until(origin + 3 * sixteenth),
              (std::map<std::int64_t, std::multiset<std::uint32_t>>{
                  {sixteenth / 2, {note_off(0, 60), note_off(0, 64), note_off(2, 67)}}}));

    // A reset from within a step the clock dispatches.
    engine.process(packet(note_on(0, 60, 100)));
    // Channel 0 already plays 60, so 62 waits for the second step. That step then sends two notes,
    // which is where the count of 2 at the end comes from. The engine still takes keys here, so a
    // reset does not switch it off.
    engine.process(packet(note_on(0, 62, 100)));
    origin = clock->position();
    take();
    // Reset by the second step's note-on.
    out->on_send = [this](std::span<const midi::universal_packet> packets) {
        // The note-off of the first step passes through this hook too, at tick 1176. Without the
        // check the reset would come then, and the second step would not be reached.
        if ((packets[0].words[0] & 0x00F00000) == 0x00900000) {
            engine.reset();
        }
    };
    run_until(origin + sixteenth);
    out->on_send = nullptr;
    EXPECT_FALSE(engine.running());
    // A step still planned would count as a third event.
    EXPECT_EQ(clock->pending_events(), 2U) << "only the note-offs of the last step";
}

TEST_F(ArpeggiatorEngine, ARateOrSequencePastItsTableIsRefused)
{
    // Created before the settings go in, so that the refusal is captured.
    const vq::testing::log_capture log;
    auto settings = sixteenths();
    // The rates number 22, from 0 to 21, so this is the first value past the end; the sequence
    // number 8 below is likewise the first past 0 to 7. Testing the edge catches a comparison that
    // is off by one.
    settings.rate = static_cast<arpeggiator_rate>(22);
    enable(settings);
    // The record asked for the arpeggiator to be on, yet it stays off: a bad value is not clamped
    // to the nearest good one.
    EXPECT_FALSE(engine.is_enabled());
    settings = sixteenths();
    settings.sequence_number = 8;
    enable(settings);
    EXPECT_FALSE(engine.is_enabled());
    EXPECT_TRUE(log.contains("settings refused"));
}

TEST_F(ArpeggiatorEngine, TheTypeAndTheLinksOfTheChainShapeTheSteps)
{
    // The first `keys` of 64, 60, 69, 67 are pressed. The generators are
    // held in another order than arpeggiator_type (up_down after
    // order_played): the up-and-down and order-played rows pin it.
    const struct {
        const char* name;
        arpeggiator_type type;
        // A 1 for octaves or repeat and a 0 for retrigger or inversion leave that link without
        // effect. Retrigger 3 restarts after three notes, so 69, the highest of the four keys, is
        // not reached. Inversion 1 plays 60, 64 and then 64, 72, the lowest note raised an octave.
        // With two octaves as well, that whole run repeats twelve keys higher before it starts
        // over.
        std::uint8_t octaves, repeat, retrigger, inversion;
        std::size_t keys;
        std::vector<int> notes;
    } rows[] = {
        {"up", arpeggiator_type::up, 1, 1, 0, 0, 2, {60, 64, 60}},
        {"down", arpeggiator_type::down, 1, 1, 0, 0, 2, {64, 60, 64}},
        {"order played", arpeggiator_type::order_played, 1, 1, 0, 0, 3, {64, 60, 69, 64}},
        {"up and down", arpeggiator_type::up_down, 1, 1, 0, 0, 3, {60, 64, 69, 64, 60, 64}},
        {"chord", arpeggiator_type::chord, 1, 1, 0, 0, 2, {60, 64, 60, 64}},
        {"octaves", arpeggiator_type::up, 2, 1, 0, 0, 2, {60, 64, 72, 76, 60}},
        {"octaves down", arpeggiator_type::down, 2, 1, 0, 0, 2, {64, 60, 52, 48, 64}},
        {"up and down takes the octaves itself", arpeggiator_type::up_down, 2, 1, 0, 0, 2,
         {60, 64, 72, 76, 72, 64, 60}},
        {"repeat", arpeggiator_type::up, 1, 2, 0, 0, 2, {60, 60, 64, 64, 60}},
        {"retrigger", arpeggiator_type::up, 1, 1, 3, 0, 4, {60, 64, 67, 60, 64, 67, 60}},
        {"repeat outside octaves", arpeggiator_type::up, 2, 2, 0, 0, 2, {60, 60, 64, 64, 72, 72}},
        {"inversion", arpeggiator_type::up, 1, 1, 0, 1, 2, {60, 64, 64, 72, 60}},
        {"octaves outside inversions", arpeggiator_type::up, 2, 1, 0, 1, 2, {60, 64, 64, 72, 72, 76, 76, 84, 60}},
    };
    // Each row gets its own clock, sender and engine, so no place in a sequence carries over from
    // the row before.
    for (const auto& row : rows) {
        boost::asio::io_context context;
        auto sink = std::make_shared<recording_midi_sender>();
        auto own_clock = std::make_shared<midi_clock>(context, sink);
        arpeggiator_engine arp{own_clock};
        auto settings = sixteenths();
        settings.octaves = row.octaves;
        settings.repeat = row.repeat;
        settings.retrigger = row.retrigger;
        settings.inversion = row.inversion;
        settings.type = row.type;
        arp.update_settings({true, settings});
        const midi::universal_packet keys[] = {packet(note_on(0, 64, 100)), packet(note_on(0, 60, 100)),
                                               packet(note_on(0, 69, 100)), packet(note_on(0, 67, 100))};
        arp.process_packets(std::span(keys).first(row.keys));
        const auto start = own_clock->position();
        std::vector<int> played;
        // Step 0 does not move the clock: it picks up the notes already sent by the key press.
        // Counting notes rather than steps suits the chord row, where one step adds two. The
        // expected lists end on a whole step, so the lengths match.
        for (std::size_t step = 0; played.size() < row.notes.size(); ++step) {
            own_clock->advance_to(start + static_cast<std::int64_t>(step) * sixteenth, true);
            for (const auto& call : sink->calls) {
                for (const auto& p : call.packets) {
                    if ((p.words[0] & 0x00F00000) == 0x00900000) {
                        // The key number is the second lowest byte of the word: 0x20904064 gives
                        // 0x40, which is 64.
                        played.push_back(static_cast<int>((p.words[0] >> 8) & 0x7F));
                    }
                }
            }
            sink->calls.clear();
        }
        EXPECT_EQ(played, row.notes) << row.name;
    }
}

}  // namespace
}  // namespace vq::odr::renderer
