/*
 * Tests the timing side of the arpeggiator: the length of each rate in ticks, the swing and gate
 * filters that reshape a step and its note, and the on-off patterns with a position kept apart
 * from the pattern itself.
 */
#include "engines/arpeggiator/rhythm_generators.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer::arpeggiator_generators {
namespace {

using models::arpeggiator_rate;

TEST(ArpeggiatorRhythm, RatesAndTheirTripletClass)
{
    // The lengths are fractions of the whole note's 37632 ticks: an eighth is 4704, a dotted half
    // three quarters of the whole, and a triplet two thirds of its plain value, as 3136 is of
    // 4704.
    const struct {
        arpeggiator_rate rate;
        std::int64_t ticks;
        bool triplet;
    } rows[] = {
        {arpeggiator_rate::whole, 37632, false},
        {arpeggiator_rate::half_dotted, 28224, false},
        {arpeggiator_rate::whole_triplet, 25088, true},
        {arpeggiator_rate::eighth, 4704, false},
        {arpeggiator_rate::eighth_triplet, 3136, true},
        {arpeggiator_rate::sixteenth, 2352, false},
        {arpeggiator_rate::sixtyforth_triplet, 392, true},
        {arpeggiator_rate::onehundredandtwentyeighth, 294, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rate_ticks(row.rate), row.ticks) << static_cast<int>(row.rate);
        EXPECT_EQ(is_triplet_rate(row.rate), row.triplet) << static_cast<int>(row.rate);
    }
    // The triplet rates are every third value from 2.
    for (int rate = 0; rate < 22; ++rate) {
        EXPECT_EQ(is_triplet_rate(static_cast<arpeggiator_rate>(rate)), rate % 3 == 2) << rate;
    }
}

TEST(ArpeggiatorRhythm, SwingAlternatesWithoutResetAndTakesANewAmountAtTheLongStep)
{
    swing_note_delta_filter swing;
    swing.set_swing(0.25F);
    std::vector<std::int64_t> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(swing.filter(2352));
    }
    swing.set_swing(0.5F);  // the short step still pays back the old amount
    steps.push_back(swing.filter(2352));
    steps.push_back(swing.filter(2352));
    steps.push_back(swing.filter(2352));
    // A swing of 0.25 moves 588 of 2352 ticks from the short step to the long one. Each pair still
    // adds up to 4704, so swing never shifts the beat. The fourth step must give back the same 588
    // for that to hold; 0.5 then moves 1176.
    EXPECT_EQ(steps, (std::vector<std::int64_t>{2940, 1764, 2940, 1764, 3528, 1176}));
}

TEST(ArpeggiatorRhythm, GateScalesTheNoteLengthWithoutMinimum)
{
    gate_note_duration_filter gate;
    // The last two rows fix the rounding: a third of a tick becomes 0 and half a tick becomes 1. A
    // gate above 1 makes the note longer than its step.
    const struct {
        float gate;
        std::int64_t step, length;
    } rows[] = {{0.5F, 4704, 2352}, {0.0F, 4704, 0}, {1.5F, 2352, 3528}, {0.3333F, 1, 0}, {0.5F, 1, 1}};
    for (const auto& row : rows) {
        gate.set_gate(row.gate);
        EXPECT_EQ(gate.filter(row.step), row.length) << row.gate << " of " << row.step;
    }
}

TEST(ArpeggiatorRhythm, PatternsBySequenceAndTripletClassWithAPositionPerChannel)
{
    const auto seven = sequence_pattern(7, false);
    // Stops the test here if there is no pattern, since it is dereferenced below.
    ASSERT_TRUE(seven);
    step_pattern_position first_channel;
    std::vector<int> played;
    for (int step = 1; step <= 16; ++step) {
        if (first_channel.next(*seven)) {
            played.push_back(step);
        }
    }
    EXPECT_EQ(played, (std::vector<int>{1, 4, 7, 11, 14}));
    EXPECT_TRUE(first_channel.next(*seven));  // past the end: step 1 again
    // The position counts the steps taken in the pattern, so it is 1 after the first step and 0
    // only after a reset.
    EXPECT_EQ(first_channel.position(), 1);

    step_pattern_position second_channel;
    EXPECT_TRUE(second_channel.next(*seven));
    EXPECT_FALSE(second_channel.next(*seven));
    // This is step 2 for the first channel, untouched by the two steps of the second.
    EXPECT_FALSE(first_channel.next(*seven));
    second_channel.reset();
    EXPECT_EQ(second_channel.position(), 0);

    const auto triplet = sequence_pattern(2, true);
    ASSERT_TRUE(triplet);
    EXPECT_EQ(triplet->length, 12);
    EXPECT_EQ(triplet->bits, 0b101010110101);  // 1 0 1 0 1 1 0 1 0 1 0 1, first step in bit 0
    // The same sequence number has 12 steps for triplet rates and 16 for the others.
    EXPECT_EQ(sequence_pattern(2, false)->length, 16);
    EXPECT_FALSE(sequence_pattern(8, false));
}

}  // namespace
}  // namespace vq::odr::renderer::arpeggiator_generators
