/*
 * Pins the constant tables to known values: their sizes, chosen entries and, for the names, the
 * index functions that lead to them. One test walks a table of cases over the display names; the
 * other turns chord and step data into plain vectors through two small helpers, so that a mismatch
 * prints readable values. The checks are EXPECT macros, so one wrong entry does not hide the
 * results after it.
 */
#include "app/core/tables/engine_name_tables.hpp"
#include "app/core/tables/play_engine_tables.hpp"
#include "app/core/tables/template_name_tables.hpp"
#include "app/core/tables/usage_data_names.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(ConstantTables, NameTablesHaveTheirSizesAndEntries)
{
    // The index functions run while the rows are built, so a wrong index surfaces as a wrong name.
    // No sequence must give index 0, "Off", which pushes sequence 0 to index 1, "1". Offset -8
    // must give 0, offset 0 gives 8 and offset 8 gives 16.
    const struct {
        const char* table;
        const QStringList& names;
        qsizetype size;
        int index;
        const char* entry;
    } cases[] = {
        {"rate", arp_rate_names, 22, 21, "1/128"},
        {"rate dotted", arp_rate_names, 22, 1, "1/2 D"},
        {"type", arp_type_names, 5, 2, "Up-Down"},
        {"sequence", arp_sequence_names, 9, arpSequenceNameIndex(std::nullopt), "Off"},
        {"sequence 0", arp_sequence_names, 9, arpSequenceNameIndex(0), "1"},
        {"octaves", arp_octave_names, 8, arpOctaveNameIndex(8), "8"},
        {"retrigger", arp_retrigger_names, 17, 16, "16"},
        {"repeat", arp_repeat_names, 8, arpRepeatNameIndex(1), "1"},
        {"offset 0", arp_offset_names, 17, arpOffsetNameIndex(0), "Off"},
        {"offset -8", arp_offset_names, 17, arpOffsetNameIndex(-8), "-8"},
        {"offset 8", arp_offset_names, 17, arpOffsetNameIndex(8), "8"},
        {"inversion", arp_inversion_names, 9, 0, "Off"},
        {"root note", root_note_names, 12, 10, "Bb"},
        {"bank", scale_bank_names, 8, 4, "Pentatonic"},
        {"mode", key_mode_names, 4, 3, "Learn"},
        {"position root", scale_position_names, 19, scalePositionNameIndex(0, false), "Root"},
        {"position -8", scale_position_names, 19, scalePositionNameIndex(-8, false), "-8"},
        {"chord type", chord_type_names, 15, 10, "Minor 7 ♭5"},
        {"voicing", voicing_names, 7, 6, "1-4-7"},
        {"chord set", chord_set_names, 16, 8, "Minor 1"},
        {"chord set last", chord_set_names, 16, 15, "Minor 8"},
        {"Main", scaleNames(0), 15, 14, "Whole-Half Diminished"},
        {"Modes", scaleNames(1), 15, 7, "Ionian ♭2"},
        {"Jazz", scaleNames(2), 15, 11, "Lydian ♯5"},
        {"Minor", scaleNames(7), 15, 5, "Dbl Har Minor"},
        {"button assignment", button_assignment_names, 3, 2, "Note"},
        {"button behaviour", button_behaviour_names, 4, 3, "Increment"},
        {"knob behaviour", knob_behaviour_names, 3, 2, "Relative Offset"},
        {"display mode", display_mode_names, 6, 4, "Bipolar 50%"},
        {"pedal mode", pedal_mode_names, 3, 0, "Off"},
        {"pedal continuous", pedal_continuous_assignment_names, 3, 1, "Pitchbend"},
        {"pedal switch", pedal_switch_assignment_names, 2, 1, "Program Change"},
        {"strip and wheels", strip_wheel_assignment_names, 3, 1, "Pitchbend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(c.names.size(), c.size);
        // Entries such as "Minor 7 ♭5" are not ASCII, hence the explicit UTF-8 decoding. at()
        // needs an index inside the list.
        EXPECT_EQ(c.names.at(c.index), QString::fromUtf8(c.entry));
    }
    for (int bank = 0; bank < 8; ++bank) {
        EXPECT_EQ(scaleNames(bank).size(), 15);
    }
    // Banks run from 0 to 7, so 8 is the first value past the end.
    EXPECT_THROW(scaleNames(8), std::out_of_range);

    // An automatic position shows "Auto" at either end of the dial.
    EXPECT_EQ(scalePositionNameIndex(-3, true), 0);
    // The 19 entries are "Auto" at 0, "-8" to "-1" at 1 to 8, "Root" at 9, "1" to "8" at 10 to 17
    // and "Auto" at 18. Position 0 is not negative, so it selects the far end.
    EXPECT_EQ(scalePositionNameIndex(0, true), 18);
    EXPECT_EQ(scale_position_names.front(), "Auto");
    EXPECT_EQ(scale_position_names.back(), "Auto");

    EXPECT_EQ(display_mode_names.back(), "General MIDI Volume Decibel");
    EXPECT_EQ(section_color, "#3d3d3d");
    EXPECT_EQ(usage_data::time_since_start_key, "Time since app start (seconds)");
    EXPECT_EQ(usage_data::opt_out_event, "Opt out");
}

std::vector<int> notes(const note_list& list)
{
    // Pointers do not convert to int, so the braces pick the iterator-range constructor, and each
    // 16-bit offset widens to int.
    return {list.begin(), list.end()};
}

// Returns the set bits in ascending order; bit 0 is the first step.
template <std::size_t Steps>
std::vector<std::size_t> activeSteps(const std::bitset<Steps>& pattern)
{
    std::vector<std::size_t> steps;
    for (std::size_t step = 0; step < Steps; ++step) {
        if (pattern.test(step)) {
            steps.push_back(step);
        }
    }
    return steps;
}

TEST(ConstantTables, ChordAndStepPatternTablesHoldTheirEntries)
{
    EXPECT_THAT(notes(chord_sets[0].chords[0]), ElementsAre(4, 7, 12));
    EXPECT_EQ(chord_sets[0].bass[0], -12);
    EXPECT_THAT(notes(chord_sets[0].chords[1]), ElementsAre(3, 6, 10));
    EXPECT_EQ(chord_sets[0].bass[1], -9);
    // Set 7 is major_8 and key 11 the last of the octave; offsets below zero lie under the played
    // key.
    EXPECT_THAT(notes(chord_sets[7].chords[11]), ElementsAre(-12, -8, -6, -3));
    EXPECT_EQ(chord_sets[15].bass[2], -7);
    EXPECT_THAT(notes(chord_sets[15].chords[0]), ElementsAre(3, 7, 9, 14));

    std::vector<std::size_t> sizes;
    for (const auto& type : chord_types) {
        sizes.push_back(type.size());
    }
    // The five notes at index 9, dominant_9, fill a note_list to its capacity.
    EXPECT_THAT(sizes, ElementsAre(2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 4, 4, 3, 4, 3));
    EXPECT_THAT(notes(chord_types[9]), ElementsAre(0, 4, 7, 10, 14));

    int nonZeroOctaves = 0;
    for (const auto& voicing : voicings) {
        for (const auto& element : voicing) {
            nonZeroOctaves += element.octave != 0;
        }
    }
    // With the next check this proves that the second note of the octave voicing is the sole one
    // moved by an octave.
    EXPECT_EQ(nonZeroOctaves, 1);
    EXPECT_EQ(voicings[0][1].octave, 1);
    EXPECT_EQ(voicings[5].size(), 4U);

    EXPECT_EQ(step_patterns_16[0].count(), 10U);
    EXPECT_EQ(step_patterns_12[7].count(), 5U);
    EXPECT_THAT(activeSteps(step_patterns_12[3]), ElementsAre(0, 2, 4, 7, 9, 11));
    EXPECT_THAT(activeSteps(step_patterns_16[3]), ElementsAreArray({0, 2, 5, 7, 9, 11, 12, 14}));

    // One element more than the capacity, 6 against 5 and 5 against 4. The outer parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_THROW((note_list{1, 2, 3, 4, 5, 6}), std::length_error);
    EXPECT_THROW((voicing_list{{}, {}, {}, {}, {}}), std::length_error);
}

}  // namespace
}  // namespace vq::odr::renderer
