/*
 * Checks how chords are inverted, steered towards an anchor and played over a bass note. The
 * ChordPosition tests call the static functions of chord_engine_common directly on note lists. The
 * ChordsetEngine tests send key presses through a real engine into a recording sender and compare
 * the notes that come out, along with the anchor and last key left in the shared chord_state.
 */
#include "engines/scales/chordset_engine.hpp"

#include "engines/scales/tests/scale_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace testing;
using vq::midi_support::testing::recording_midi_sender;

scale_packet::notes chord(std::vector<int> notes)
{
    scale_packet::notes result;
    for (int note : notes) {
        result.push_back(static_cast<std::int8_t>(note));
    }
    return result;
}

std::vector<int> notes_of(const scale_packet::notes& notes)
{
    return {notes.begin(), notes.end()};
}

// Each positive step lifts the lowest note an octave and each negative step drops the highest: 60,
// 64, 67 by 2 becomes 67, 72, 76. With a doubled root the three distinct notes are inverted and
// the new lowest is doubled again, as in 64, 67, 72, 76. Chords wider than an octave and single
// notes stay as they are, and notes pushed outside 0 to 127 drop out. The last case is the
// smallest 32-bit integer, written as a subtraction because its magnitude does not fit an int.
TEST(ChordPosition, InvertsAndKeepsTheOctaveDoubling)
{
    const struct {
        std::vector<int> chord;
        std::int32_t steps;
        std::vector<int> expected;
    } cases[] = {
        {{60, 64, 67}, 1, {64, 67, 72}},
        {{60, 64, 67}, 2, {67, 72, 76}},
        {{60, 64, 67}, -1, {55, 60, 64}},
        {{60, 64, 67, 72}, 1, {64, 67, 72, 76}},
        {{60, 64, 67, 72}, -1, {55, 60, 64, 67}},
        {{48, 52, 55, 60, 64}, 1, {48, 52, 55, 60, 64}},
        {{60}, 1, {60}},
        {{3, 7, 10}, -1, {3, 7}},
        {{120, 124}, 1, {124}},
        {{60, 64, 67}, -2147483647 - 1, {}},
    };
    for (const auto& c : cases) {
        scale_packet::notes notes = chord(c.chord);
        chord_engine_common::apply_position(notes, c.steps);
        EXPECT_EQ(notes_of(notes), c.expected) << c.chord.front() << " by " << c.steps;
    }
}

TEST(ChordPosition, AutoPositionSteersTowardsTheAnchorOrStartsANewOne)
{
    const scale_packet::notes anchor = chord({64, 67, 72});
    scale_packet::notes notes = chord({62, 65, 69});
    // True means the anchor stays in force. Key 67 is 7 above the last key 60, so 62, 65, 69 is
    // inverted once to lie closer to the anchor.
    EXPECT_TRUE(chord_engine_common::apply_auto_position(notes, 67, anchor, 60));
    EXPECT_EQ(notes_of(notes), (std::vector<int>{65, 69, 74}));

    notes = chord({74, 77, 81});
    // From 65 to 79 is 14 semitones, too far to steer, so the chord stays unchanged and is to
    // become the new anchor. An empty anchor gives the same answer even when the key has not
    // moved.
    EXPECT_FALSE(chord_engine_common::apply_auto_position(notes, 79, anchor, 65));
    EXPECT_EQ(notes_of(notes), (std::vector<int>{74, 77, 81}));
    EXPECT_FALSE(chord_engine_common::apply_auto_position(notes, 60, {}, 60));

    notes = chord({40, 47});
    EXPECT_TRUE(chord_engine_common::apply_auto_position(notes, 40, anchor, 45));
    EXPECT_EQ(notes_of(notes), (std::vector<int>{40, 47}));
}

class ChordsetEngine : public ::testing::Test {
protected:
    void apply(std::size_t set, int root, std::int32_t position = 0, bool auto_position = false)
    {
        engine.apply_settings({static_cast<std::int8_t>(root), chord_sets[set].chords, chord_sets[set].bass, position,
                               auto_position});
    }
    // Plays and releases the key; the notes it played.
    std::string play(int key)
    {
        engine.handle_packet(on(key));
        engine.handle_packet(off(key));
        // The first entry is the note-on batch of this key, so the expectations rely on no calls
        // of earlier keys being left over.
        const calls played = sent(*output);
        return played.empty() ? "" : played.front();
    }

    // The engine refers to the members declared before it, so it has to stay last: it is then
    // built after them and destroyed before them.
    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    std::unique_ptr<scale_channel_blocks> channels = std::make_unique<scale_channel_blocks>();
    chord_state chords;
    chordset_engine engine{output, *channels, chords};
};

TEST_F(ChordsetEngine, EveryPitchClassPlaysItsChordOverItsBass)
{
    apply(0, 60);
    EXPECT_EQ(play(60), "on 48/100, on 64/100, on 67/100, on 72/100");
    EXPECT_EQ(play(61), "on 52/100, on 64/100, on 67/100, on 71/100");
    EXPECT_EQ(play(62), "on 53/100, on 60/100, on 65/100, on 69/100");
    EXPECT_EQ(play(12), "on 0/100, on 16/100, on 19/100, on 24/100");
    // The bass of key 5 falls below 0; 4 acts as the bass.
    EXPECT_EQ(play(5), "on 4/100, on 9/100, on 11/100");
    apply(0, 60, 1);
    // The bass takes no part in the inversion: 4 stays, while 9 and 11 become 11 and 21.
    EXPECT_EQ(play(5), "on 4/100, on 11/100, on 21/100");
    EXPECT_EQ(play(60), "on 48/100, on 67/100, on 72/100, on 76/100");
}

TEST_F(ChordsetEngine, AutoPositionKeepsChordsNearTheFirstChordUntilTheKeyJumps)
{
    apply(0, 60, 0, true);
    EXPECT_EQ(play(60), "on 48/100, on 64/100, on 67/100, on 72/100");
    EXPECT_EQ(notes_of(chords.anchors[0]), (std::vector<int>{64, 67, 72}));
    EXPECT_EQ(play(65), "on 52/100, on 64/100, on 69/100, on 71/100");
    EXPECT_EQ(chords.last_key[0], 65);
    EXPECT_EQ(play(67), "on 50/100, on 65/100, on 69/100, on 74/100");
    // A jump of exactly 12, from 67 to 79, is enough to play the chord unsteered and make it the
    // anchor.
    EXPECT_EQ(play(79), "on 62/100, on 74/100, on 77/100, on 81/100");
    EXPECT_EQ(notes_of(chords.anchors[0]), (std::vector<int>{74, 77, 81}));
}

TEST_F(ChordsetEngine, SwitchingAutoPositionEmptiesTheAnchors)
{
    apply(0, 60, 0, true);
    play(60);
    apply(0, 60, 0, false);
    apply(0, 60, 0, true);
    EXPECT_TRUE(chords.anchors[0].empty());
    // With no anchor left, key 67 sounds in its plain form, unlike the 65, 69, 74 it gives when
    // steered.
    EXPECT_EQ(play(67), "on 50/100, on 62/100, on 65/100, on 69/100");
    // The same value again keeps the anchor.
    apply(0, 60, 3, true);
    EXPECT_EQ(notes_of(chords.anchors[0]), (std::vector<int>{62, 65, 69}));
}

}  // namespace
}  // namespace vq::odr::renderer
