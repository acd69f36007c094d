/*
 * Checks the two engines that build a chord on the played key: one adds fixed semitone intervals,
 * the other counts steps along the scale. Both run against one recording sender and share one
 * chord_state, as the fixture sets them up. The tests cover notes beyond the MIDI range, wide and
 * two-note chords under positioning, and keys outside the scale in the different mapping modes.
 */
#include "engines/scales/harmonizer_engines.hpp"

#include "base/testing/log_capture.hpp"
#include "engines/scales/tests/scale_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using namespace testing;
using vq::midi_support::testing::recording_midi_sender;
using models::mapping_mode;

class Harmonizers : public ::testing::Test {
protected:
    void chromatic(mapping_mode mode, std::size_t chord_type, std::int32_t position = 0, bool auto_position = false)
    {
        chromatic_engine.apply_settings(
            {mode, 60, *scale_offsets(main_scale{0}), chord_types[chord_type], position, auto_position});
    }
    void diatonic(mapping_mode mode, int root, const scale_selection& scale, std::size_t chord_type)
    {
        diatonic_engine.apply_settings(
            {mode, static_cast<std::int8_t>(root), *scale_offsets(scale), voicings[chord_type], 0, false});
    }
    template <class Engine>
    std::string play(Engine& engine, int key)
    {
        engine.handle_packet(on(key));
        engine.handle_packet(off(key));
        const calls played = sent(*output);
        // Expects exactly one entry for the press and one for the release; any other count gives
        // an empty string and fails the comparison.
        return played.size() == 2 ? played.front() : "";
    }

    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    std::unique_ptr<scale_channel_blocks> channels = std::make_unique<scale_channel_blocks>();
    chord_state chords;
    chromatic_harmonizer_engine chromatic_engine{output, *channels, chords};
    diatonic_harmonizer_engine diatonic_engine{output, *channels, chords};
};

TEST_F(Harmonizers, ChromaticAddsIntervalsAndSkipsNotesPast127)
{
    chromatic(mapping_mode::guide, 3);
    EXPECT_EQ(play(chromatic_engine, 60), "on 60/100, on 64/100, on 67/100");
    // The upper notes would be 129 and 132, so only the key itself remains.
    EXPECT_EQ(play(chromatic_engine, 125), "on 125/100");
}

TEST_F(Harmonizers, AChordWiderThanAnOctaveIsNotPositionedButAnchors)
{
    chromatic(mapping_mode::guide, 9, 1);
    // The chord spans 14 semitones, from 60 to 74, so position 1 changes nothing.
    EXPECT_EQ(play(chromatic_engine, 60), "on 60/100, on 64/100, on 67/100, on 70/100, on 74/100");
    chromatic(mapping_mode::guide, 9, 0, true);
    EXPECT_EQ(play(chromatic_engine, 60), "on 60/100, on 64/100, on 67/100, on 70/100, on 74/100");
    EXPECT_EQ(chords.anchors[0].size(), 5u);
    // Two-note chords pass unchanged, keep the anchor and move the last key.
    chromatic(mapping_mode::guide, 2, 0, true);
    EXPECT_EQ(play(chromatic_engine, 50), "on 50/100, on 57/100");
    EXPECT_EQ(chords.anchors[0].size(), 5u);
    EXPECT_EQ(chords.last_key[0], 50);
}

// Key 71 is the seventh note of C major, so two and four steps further wrap into the next octave
// at 74 and 77. In mapped mode key 61 first moves to 62 and the chord is built from there. Keys
// below the root, such as 48 and 57, count in the same way.
TEST_F(Harmonizers, DiatonicBuildsByScaleStepsIntoTheNextOctave)
{
    diatonic(mapping_mode::mapped, 60, main_scale{1}, 3);
    EXPECT_EQ(play(diatonic_engine, 64), "on 64/100, on 67/100, on 71/100");
    EXPECT_EQ(play(diatonic_engine, 71), "on 71/100, on 74/100, on 77/100");
    EXPECT_EQ(play(diatonic_engine, 48), "on 48/100, on 52/100, on 55/100");
    EXPECT_EQ(play(diatonic_engine, 61), "on 62/100, on 65/100, on 69/100");
    diatonic(mapping_mode::mapped, 69, main_scale{2}, 5);
    EXPECT_EQ(play(diatonic_engine, 69), "on 69/100, on 72/100, on 76/100, on 79/100");
    EXPECT_EQ(play(diatonic_engine, 57), "on 57/100, on 60/100, on 64/100, on 67/100");
    diatonic(mapping_mode::mapped, 60, main_scale{1}, 0);
    // Seven steps in a seven-note scale make an octave, 65 to 77; from 120 that would be 132,
    // which is dropped.
    EXPECT_EQ(play(diatonic_engine, 65), "on 65/100, on 77/100");
    EXPECT_EQ(play(diatonic_engine, 120), "on 120/100");
}

TEST_F(Harmonizers, AnOffScaleKeyPlaysNothingSilentlyInGuideAndWithTheDebugLineInLearn)
{
    vq::testing::log_capture log;
    diatonic(mapping_mode::guide, 60, main_scale{1}, 3);
    diatonic_engine.handle_packet(on(61));
    EXPECT_TRUE(output->calls.empty());
    EXPECT_TRUE(log.lines().empty());
    diatonic(mapping_mode::learn, 60, main_scale{1}, 3);
    diatonic_engine.handle_packet(on(61));
    EXPECT_TRUE(output->calls.empty());
    // The expected text stops before the velocity number, so the test does not depend on how the
    // velocity is scaled.
    EXPECT_TRUE(log.contains("debug: harmonizer_engine: handle_note_on could not remap note at key: 61, packet: "
                             "Note On: note 61, velocity"));
}

}  // namespace
}  // namespace vq::odr::renderer
