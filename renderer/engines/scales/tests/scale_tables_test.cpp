/*
 * Checks the scale and chord tables as data, along with the functions that find a row by bank and
 * value. The first test walks each value of each bank through the published counts, so added rows
 * are covered without a change here. Spot checks then pin single rows that could be wrong and
 * still satisfy the general rules.
 */
#include "app/core/tables/play_engine_tables.hpp"
#include "engines/scales/scale_selection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vq::odr::renderer {
namespace {

scale_offset_table offsets_of(const scale_selection& selection)
{
    const scale_offset_table* offsets = scale_offsets(selection);
    EXPECT_NE(offsets, nullptr);
    // The expectation above doesn't stop the test, so a default row stands in for a null pointer
    // and the failure is still reported.
    return offsets != nullptr ? *offsets : scale_offset_table{};
}

std::vector<int> degrees_of(const scale_selection& selection)
{
    const auto degrees = scale_degrees(selection);
    // A missing scale becomes an empty list, which fails the comparison with expected degrees.
    return degrees ? std::vector<int>(degrees->begin(), degrees->end()) : std::vector<int>{};
}

TEST(ScaleTables, EveryScaleHoldsItsRootAndMovesOffScaleKeysOntoScaleNotes)
{
    for (std::size_t bank = 0; bank < scale_bank_count; ++bank) {
        for (std::uint32_t value = 0; value < scales_per_bank(); ++value) {
            const auto selection = with_scale_value(default_scale_selection(bank), value);
            // Stops before the dereference if the value was refused.
            ASSERT_TRUE(selection);
            const scale_offset_table offsets = offsets_of(*selection);
            EXPECT_EQ(offsets[0], 0) << bank << "/" << value;
            for (int pitch = 0; pitch < 12; ++pitch) {
                const int offset = offsets[static_cast<std::size_t>(pitch)];
                EXPECT_LE(std::abs(offset), 2) << bank << "/" << value;
                // Where an off-scale pitch class goes is a scale note.
                const int target = ((pitch + offset) % 12 + 12) % 12;
                // One move must be enough, so the target's own offset has to be 0. The target was
                // wrapped into 0 to 11 because a C++ remainder can be negative: class 1 moved by
                // -2 gives -1, which becomes 11. A scale note is its own target.
                EXPECT_EQ(offsets[static_cast<std::size_t>(target)], 0) << bank << "/" << value << " pc " << pitch;
            }
        }
    }
}

TEST(ScaleTables, SpotRows)
{
    EXPECT_EQ(offsets_of(main_scale{6}), (scale_offset_table{0, -1, -2, 0, -1, 0, 0, 0, -1, 1, 0, 1}));
    EXPECT_EQ(offsets_of(modes_scale{14}), (scale_offset_table{0, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0, -1}));
    // This row reaches the limit of two semitones both ways: class 5 moves up to 7 and class 10
    // down to 8.
    EXPECT_EQ(offsets_of(minor_scale{12}), (scale_offset_table{0, 1, 0, 0, -1, 2, 1, 0, 0, -1, -2, 1}));
    EXPECT_EQ(degrees_of(main_scale{0}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(degrees_of(main_scale{1}), (std::vector<int>{0, 2, 4, 5, 7, 9, 11}));
    EXPECT_EQ(degrees_of(pentatonic_scale{0}), (std::vector<int>{0, 2, 4, 7, 9}));
}

TEST(ScaleTables, ChordsAscendWithinAnOctaveAboveTheirBass)
{
    for (const chord_set& set : chord_sets) {
        EXPECT_EQ(set.bass[0], -12);
        for (std::size_t pitch = 0; pitch < keys_per_octave; ++pitch) {
            const note_list& chord = set.chords[pitch];
            // Fewer than three notes stops the test, which also makes the indexing below valid.
            ASSERT_GE(chord.size(), 3u);
            EXPECT_TRUE(std::is_sorted(chord.begin(), chord.end()));
            // First and last are the lowest and highest note only because the order was checked
            // just before.
            EXPECT_LE(chord[chord.size() - 1] - chord[0], 12);
            EXPECT_LT(set.bass[pitch], chord[0]);
        }
    }
    for (const note_list& intervals : chord_types) {
        // The first interval is the played key itself, so a chord type cannot drop it.
        EXPECT_EQ(intervals[0], 0);
        EXPECT_TRUE(std::is_sorted(intervals.begin(), intervals.end()));
    }
    EXPECT_EQ(chord_sets[0].bass[1], -9);
    EXPECT_EQ(chord_sets[15].chords[2][3], 13);
}

TEST(ScaleSelection, BankNumbersAndCandidateValues)
{
    EXPECT_EQ(scale_bank_of(default_scale_selection(3)), scale_bank::world);
    EXPECT_EQ(scale_bank_of(default_scale_selection(9)), scale_bank::minor);
    EXPECT_EQ(scale_variant_value(default_scale_selection(9)), 0u);

    // The bank is kept and only the value within it changes.
    const auto changed = with_scale_value(jazz_scale{2}, 14);
    ASSERT_TRUE(changed);
    EXPECT_EQ(*changed, scale_selection{jazz_scale{14}});
    EXPECT_FALSE(with_scale_value(jazz_scale{2}, 15));
    EXPECT_FALSE(with_scale_value(jazz_scale{2}, -1));

    // A selection can be built directly with a value that with_scale_value would refuse, so the
    // lookups need their own answer for it: null here and an empty result for the degrees.
    EXPECT_EQ(scale_offsets(modern_scale{15}), nullptr);
    EXPECT_FALSE(scale_degrees(modern_scale{15}));
}

}  // namespace
}  // namespace vq::odr::renderer
