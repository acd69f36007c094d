/*
 * Drives the note bookkeeping shared by the scale engines through a small engine whose chords each
 * test sets by hand, so holding, releasing and pressure are tested apart from the choice of
 * chords. A note-on given to handle_packet reaches the override, which hands its notes to
 * play_notes, and the recording sender keeps what goes out. sent() returns the recorded calls as
 * text and empties the recorder, so an expectation covers only what was sent since the last one.
 */
#include "engines/scales/scale_engine_common.hpp"

#include "base/testing/log_capture.hpp"
#include "engines/scales/tests/scale_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <map>

namespace vq::odr::renderer {
namespace {

using namespace testing;
using vq::midi_support::testing::recording_midi_sender;

// Plays the chord given for a key, or the key itself.
class fixed_chord_engine final : public scale_engine_common {
public:
    fixed_chord_engine(std::shared_ptr<recording_midi_sender> output, scale_channel_blocks& channels)
        : scale_engine_common(std::move(output), channels)
    {
    }
    // Tests change entries while a key is held, to show that a release follows the notes that were
    // played and not the present entry.
    std::map<int, scale_packet::notes> chords;

private:
    void handle_note_on(const midi::universal_packet& packet, std::int8_t key) override
    {
        const auto chord = chords.find(key);
        scale_packet::notes notes;
        if (chord != chords.end()) {
            notes = chord->second;
        } else {
            notes.push_back(key);
        }
        // The key goes along with its notes so that a later release or pressure on that key finds
        // them again.
        play_notes(notes, scale_packet::channel(packet), scale_packet::note_on_velocity(packet), key);
    }
};

scale_packet::notes chord(std::initializer_list<int> notes)
{
    scale_packet::notes result;
    for (int note : notes) {
        result.push_back(static_cast<std::int8_t>(note));
    }
    return result;
}

class ScaleEngineCommon : public ::testing::Test {
protected:
    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    std::unique_ptr<scale_channel_blocks> channels = std::make_unique<scale_channel_blocks>();
    // Must stay below output and channels: members are initialised in order of declaration, and
    // this one uses both.
    fixed_chord_engine engine{output, *channels};
};

TEST_F(ScaleEngineCommon, ANoteSharedByTwoKeysIsRetriggeredAndSoundsUntilItsLastHolderReleases)
{
    engine.chords[48] = chord({60, 64, 67});
    engine.chords[52] = chord({64, 67, 71});
    engine.handle_packet(on(48));
    engine.handle_packet(on(52, 90));
    // Notes 64 and 67 already sound for key 48, so each gets an off and a new on within the same
    // batch. Note 71 is new and just starts.
    EXPECT_EQ(sent(*output), (calls{"on 60/100, on 64/100, on 67/100", "off 64/64, on 64/90, off 67/64, on 67/90, on 71/90"}));
    engine.handle_packet(off(48, 30));
    // Key 52 still holds 64 and 67, so only 60 ends, with the velocity of this release.
    EXPECT_EQ(sent(*output), (calls{"off 60/30"}));
    engine.handle_packet(off(52, 20));
    EXPECT_EQ(sent(*output), (calls{"off 64/20, off 67/20, off 71/20"}));
}

TEST_F(ScaleEngineCommon, ASecondNoteOnReleasesTheKeysOldNotesInTheirOwnBatchFirst)
{
    engine.chords[60] = chord({60, 64});
    engine.handle_packet(on(60));
    engine.chords[60] = chord({62});
    engine.handle_packet(on(60, 70));
    // The second note-on releases 60 and 64, the notes recorded at the first one, although the map
    // now says 62. These releases carry velocity 64, as there is no note-off to take one from.
    EXPECT_EQ(sent(*output), (calls{"on 60/100, on 64/100", "off 60/64, off 64/64", "on 62/70"}));
    engine.handle_packet(off(60));
    EXPECT_EQ(sent(*output), (calls{"off 62/40"}));
}

TEST_F(ScaleEngineCommon, Midi1VelocityZeroReleasesAndMidi2VelocityZeroPlays)
{
    engine.handle_packet(on(60));
    engine.handle_packet(on(60, 0));
    // The release goes out with velocity 64, not with the zero that came in.
    EXPECT_EQ(sent(*output), (calls{"on 60/100", "off 60/64"}));
    engine.handle_packet(midi2(scale_packet::note_on, 0, 61, 0));
    engine.handle_packet(midi2(scale_packet::note_off, 0, 61, 0xFFFF0000u));
    // A MIDI 2 velocity is the upper 16 bits of the second word, cut to 7 bits on the way out:
    // 0xFFFF becomes 127.
    EXPECT_EQ(sent(*output), (calls{"on 61/0", "off 61/127"}));
}

TEST_F(ScaleEngineCommon, OutputIsMidi1OnTheOutputGroupWithTheInputChannel)
{
    engine.set_output_group(3);
    engine.handle_packet(midi2(scale_packet::note_on, 5, 60, 0x80000000u, 7));
    engine.handle_packet(midi1(scale_packet::poly_pressure, 5, 60, 127, 9));
    engine.handle_packet(midi2(scale_packet::note_off, 5, 60, 0x20000000u, 7));
    // The input groups 7, 0 and 9 don't show in the output; group 3 replaces them. Velocity 0x8000
    // shifted right by 9 gives 64, and 0x2000 gives 16.
    EXPECT_EQ(sent(*output), (calls{"on 60/64@5#3", "pp 60/127@5#3", "off 60/16@5#3"}));
    // Other messages are not the engines'.
    engine.handle_packet(midi1(0xB, 0, 1, 2));
    engine.handle_packet({{0x10F80000u, 0, 0, 0}});
    EXPECT_TRUE(output->calls.empty());
}

TEST_F(ScaleEngineCommon, ANoteOffWithoutEntryIsBypassedWithADebugLine)
{
    vq::testing::log_capture log;
    engine.set_output_group(2);
    engine.handle_packet(off(70, 33, 4));
    // The "1: " marks a single-packet send rather than a batch. Key, velocity and channel pass
    // unchanged, but the output group is still applied.
    EXPECT_EQ(sent(*output), (calls{"1: off 70/33@4#2"}));
    EXPECT_TRUE(
        log.contains("debug: scale_engine_common: note-off without note-on for key: 70. Bypassing scale engine."));
}

TEST_F(ScaleEngineCommon, PressureOnAnUnheldKeyAdoptsIt)
{
    vq::testing::log_capture log;
    engine.handle_packet(pressure(50, 20));
    EXPECT_TRUE(log.contains("debug: scale_engine_common: poly-pressure without note-on for chord at key: 50. "
                             "Adding note to active chords."));
    engine.handle_packet(off(50));
    // The release has no "1: " mark, so it came from the entry that the pressure made and was not
    // bypassed.
    EXPECT_EQ(sent(*output), (calls{"pp 50/20", "off 50/40"}));
}

TEST_F(ScaleEngineCommon, PressureFollowsTheNewestHolderOfANote)
{
    engine.chords[48] = chord({60, 64, 67});
    engine.chords[52] = chord({64, 67, 71});
    engine.handle_packet(on(48));
    engine.handle_packet(on(52));
    // Drops the note-ons so that the first step compares pressure alone.
    sent(*output);
    const struct {
        int key;
        int value;
        const char* expected;
    } steps[] = {
        {48, 50, "pp 60/50, pp 64/50, pp 67/50"},
        {52, 70, "pp 64/70, pp 67/70, pp 71/70"},
        {48, 55, "pp 60/55"},
        {52, 0, "pp 64/55, pp 67/55, pp 71/0"},
        {48, 0, "pp 60/0, pp 64/0, pp 67/0"},
    };
    for (const auto& step : steps) {
        engine.handle_packet(pressure(step.key, step.value));
        EXPECT_EQ(sent(*output), (calls{step.expected})) << step.key << " " << step.value;
    }
}

TEST_F(ScaleEngineCommon, AHistoryKeyReplayedWithOtherNotesLogsTheUnderflowAndGoesOn)
{
    vq::testing::log_capture log;
    engine.handle_packet(on(60));
    engine.handle_packet(pressure(60, 10));
    // The pressure history took in key 60 while it played note 60. Taking the key out again with
    // notes 61 and 62 lowers counts that were never raised for them, hence the underflow warning;
    // the pressure itself must still go out.
    engine.chords[60] = chord({61, 62});
    engine.handle_packet(on(60));
    sent(*output);
    engine.handle_packet(pressure(60, 0));
    EXPECT_EQ(sent(*output), (calls{"pp 61/0, pp 62/0"}));
    EXPECT_TRUE(log.contains("warning: aftertouch_history::remove: Unexpected note_reference_count underflow!"));
    engine.handle_packet(pressure(60, 5));
    EXPECT_EQ(sent(*output), (calls{"pp 61/5, pp 62/5"}));
}

TEST_F(ScaleEngineCommon, TheLargestInputStaysWithinTheFixedCapacities)
{
    // Five notes shared with another key: a batch of ten packets.
    engine.chords[40] = chord({60, 62, 64, 65, 67});
    engine.chords[41] = chord({60, 62, 64, 65, 67});
    engine.handle_packet(on(40));
    engine.handle_packet(on(41));
    // Stops the test here if a batch is absent, as the next line indexes the second one.
    ASSERT_EQ(output->calls.size(), 2u);
    EXPECT_EQ(output->calls[1].packets.size(), 10u);
    // Pressure on every key of a channel: 128 history entries.
    for (int key = 0; key < 128; ++key) {
        engine.handle_packet(pressure(key, 1, 3));
    }
    EXPECT_EQ((*channels)[3].history.size(), 128u);
    // A second round updates the entries of the same keys instead of adding to them, so the size
    // stays at 128.
    for (int key = 0; key < 128; ++key) {
        engine.handle_packet(pressure(key, 2, 3));
    }
    EXPECT_EQ((*channels)[3].history.size(), 128u);
}

}  // namespace
}  // namespace vq::odr::renderer
