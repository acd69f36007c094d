/*
 * Checks the tables of 128 entries that turn a played key into a sounding note, with one builder
 * per mapping mode, and the inverted tables that lead from a note back to a key. The guide, mapped
 * and learn builders take an offset table, while the easy builder takes a list of scale degrees.
 * Most tests name only a few key and note pairs and leave the other entries unchecked; whole maps
 * are compared where identity is expected.
 */
#include "engines/scales/key_maps.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

// Dereferences without a check, so the selection must have a row; scale_offsets gives null for a
// value past its bank.
const scale_offset_table& offsets_of(const scale_selection& selection)
{
    return *scale_offsets(selection);
}

const scale_selection chromatic = main_scale{0};
const scale_selection major = main_scale{1};
const scale_selection minor = main_scale{2};
const scale_selection pentatonic = main_scale{4};

struct key_note {
    int key;
    int note;
};

void expect_keys(const key_map& keys, std::initializer_list<key_note> expected)
{
    for (const key_note& entry : expected) {
        EXPECT_EQ(keys[static_cast<std::size_t>(entry.key)], entry.note) << "key " << entry.key;
    }
}

TEST(KeyMaps, ChromaticPlaysEveryKeyItselfInAllButEasy)
{
    for (auto mode : {models::mapping_mode::guide, models::mapping_mode::mapped, models::mapping_mode::learn}) {
        EXPECT_EQ(make_key_map(mode, 60, offsets_of(chromatic)), make_identity_key_map());
    }
    // Guide leaves even the off-scale keys of a real scale where they are.
    EXPECT_EQ(make_key_map(models::mapping_mode::guide, 62, offsets_of(major)), make_identity_key_map());
}

TEST(KeyMaps, MappedMovesOffScaleKeysByTheirOffsets)
{
    // With root 62, key 63 is pitch class 1 of the scale and moves up to 64, while 61 is class 11,
    // a note of major, and stays.
    expect_keys(make_mapped_key_map(62, offsets_of(major)), {{63, 64}, {65, 66}, {61, 61}, {62, 62}});
    expect_keys(make_mapped_key_map(60, offsets_of(minor)), {{61, 60}, {64, 63}, {66, 67}, {71, 70}});
    // Pitch class 6 of c sharp moves up, past the last note.
    expect_keys(make_mapped_key_map(61, offsets_of(major)), {{127, no_note}, {126, 126}});
    // Pitch class 11 of c sharp moves down, below note 0.
    expect_keys(make_mapped_key_map(61, offsets_of(minor)), {{0, no_note}, {1, 1}});
}

TEST(KeyMaps, LearnSilencesOffScaleKeys)
{
    const key_map keys = make_learn_key_map(60, offsets_of(major));
    expect_keys(keys, {{60, 60}, {61, no_note}, {62, 62}, {66, no_note}, {127, 127}, {0, 0}, {1, no_note}});
}

TEST(KeyMaps, EasyWalksTheWhiteKeysFromMiddleC)
{
    const key_map c_major = make_easy_key_map(60, *scale_degrees(major));
    for (int key = 0; key < 128; ++key) {
        // The string has one character per pitch class from C, with '1' for a white key.
        const bool white = std::string_view{"101011010101"}[static_cast<std::size_t>(key % 12)] == '1';
        EXPECT_EQ(c_major[static_cast<std::size_t>(key)], white ? key : no_note) << key;
    }
    // Middle C plays the root 69, and each white key is one degree: 62 gives 69 + 2, 64 gives 69 +
    // 3. Key 48 is seven white keys down, a full octave, so 57.
    expect_keys(make_easy_key_map(69, *scale_degrees(minor)), {{60, 69}, {62, 71}, {64, 72}, {59, 67}, {48, 57}});
    // Five degrees climb faster than the seven white keys of an octave.
    expect_keys(make_easy_key_map(60, *scale_degrees(pentatonic)),
                {{60, 60}, {62, 62}, {64, 64}, {65, 67}, {67, 69}, {69, 72}, {59, 57}});
    // Twelve degrees climb slower: one semitone per white key.
    expect_keys(make_easy_key_map(60, *scale_degrees(chromatic)), {{62, 61}, {64, 62}, {65, 63}, {59, 59}, {57, 58}});
    // A high root: key 0 plays 11 and the top keys have no note.
    const key_map b_major = make_easy_key_map(71, *scale_degrees(major));
    // Key 117 is 33 white keys above middle C: four octaves and degree 9, so 71 + 48 + 9 = 128,
    // one past the last note. Key 115 still fits with 126.
    expect_keys(b_major, {{0, 11}, {60, 71}, {115, 126}, {117, no_note}, {127, no_note}});
}

TEST(KeyMaps, EasyWithASingleDegreeRisesAnOctavePerWhiteKey)
{
    scale_degree_list root_only;
    root_only.push_back(0);
    const key_map keys = make_easy_key_map(60, root_only);
    expect_keys(keys, {{60, 60}, {62, 60}, {64, 72}, {59, 48}, {57, 36}});
}

TEST(KeyMaps, InvertLetsTheHighestKeyWin)
{
    const key_map notes = invert_key_map(make_mapped_key_map(60, offsets_of(major)));
    // Keys 61 and 62 both play 62, and the entry keeps 62, the higher. No key plays 61, so that
    // note has no key.
    expect_keys(notes, {{64, 64}, {62, 62}, {61, no_note}, {60, 60}});
    const key_map easy_notes = make_easy_note_to_key_map(69, *scale_degrees(minor));
    expect_keys(easy_notes, {{69, 60}, {57, 48}, {70, no_note}});
}

}  // namespace
}  // namespace vq::odr::renderer
