/*
 * Checks the key zone edits by building a zone list from plain upper keys, applying one edit and
 * reading the upper keys back. Splits, removals and boundary moves are wrapped into callables of
 * one signature, so a single table and loop can run them all. The other tests cover what upper
 * keys alone cannot show: copied settings, the choice of colour, the refusal of a full list and
 * the computed lowest key.
 */
#include "models/template_editing/keyzone_editing.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::midi_mappings;
using uppers = std::vector<int>;
using result = std::optional<std::size_t>;

// The channel is set to the zone's position in the list, which marks the zones so that a copy can
// be traced to its source after a split. The other fields keep their defaults.
keyzones zones_ending_at(const uppers& keys)
{
    keyzones zones;
    for (const int key : keys) {
        midi_template_keyzone zone;
        zone.upper_key = static_cast<std::uint8_t>(key);
        zone.midi_channel = static_cast<std::uint8_t>(zones.size());
        zones.push_back(zone);
    }
    return zones;
}

uppers upper_keys(const keyzones& zones)
{
    uppers keys;
    for (const auto& zone : zones) {
        keys.push_back(zone.upper_key);
    }
    return keys;
}

// One table row. `selected` is the index the edit should return; it is empty for edits that return
// none and for the setters, whose wrapper returns an empty result.
struct zone_edit {
    const char* what;
    uppers before;
    std::function<result(keyzones&)> edit;
    uppers after;
    result selected;
};

result split(keyzones& zones, std::size_t index)
{
    // The hint is fixed at 0 because the table compares positions and upper keys, not colours.
    return keyzone_split(zones, index, 0);
}

// The setter is a template argument, so the callable has to store only the index and key. The key
// is cut to 8 bits at the call, which lets rows use plain ints such as 200.
template <auto Set>
std::function<result(keyzones&)> set(std::size_t index, int key)
{
    // Captured by value, since the callable is stored in the table and runs after this function
    // has returned.
    return [=](keyzones& zones) {
        Set(zones, index, static_cast<std::uint8_t>(key));
        return result{};
    };
}

// Takes a two-argument function, which keyzone_remove already is; keyzone_split has a third
// parameter and so goes through `split`.
std::function<result(keyzones&)> at(result (*edit)(keyzones&, std::size_t), std::size_t index)
{
    return [=](keyzones& zones) { return edit(zones, index); };
}

TEST(KeyZones, EditsKeepTheZonesContiguousWithAtLeastOneKeyEach)
{
    // Halving keeps the lower part in place: zone 1 of {40, 80, 127} covers 41 to 80, and 41 + 39
    // / 2 gives 60. A one-key zone looks upwards first: in {40, 41, 42, 43, 127} keys 42 and 43
    // end zones and 44 does not, so those zones move to 43 and 44 and the new zone gets 42. In
    // {125, 126, 127} the walk up leaves the keyboard, so zone 0 drops to 124 and the new zone
    // takes 125 at index 1, before the split zone.
    const std::vector<zone_edit> edits{
        {"split the only zone", {127}, at(split, 0), {63, 127}, 1},
        {"split the first zone in the middle", {40, 41, 127}, at(split, 0), {20, 40, 41, 127}, 1},
        {"split a middle zone", {40, 80, 127}, at(split, 1), {40, 60, 80, 127}, 2},
        {"a one-key zone takes the key above", {40, 41, 127}, at(split, 1), {40, 41, 42, 127}, 2},
        {"one-key zones above move up", {40, 41, 42, 43, 127}, at(split, 1), {40, 41, 42, 43, 44, 127}, 2},
        {"near the top the key comes from below", {125, 126, 127}, at(split, 1), {124, 125, 126, 127}, 1},
        {"the top key alone", {126, 127}, at(split, 1), {125, 126, 127}, 1},
        {"an index past the zones splits the last", {40, 127}, at(split, 9), {40, 84, 127}, 2},
        {"no zones give one over the keyboard", {}, at(split, 0), {127}, 0},
        {"an empty zone is not split", {40, 30, 127}, at(split, 1), {40, 30, 127}, std::nullopt},
        {"the keys played are split, the stored upper key kept", {59, 200}, at(split, 1), {59, 93, 200}, 2},
        {"a zone playing one key takes one from below", {126, 200}, at(split, 1), {125, 126, 200}, 1},
        {"a zone past the keybed is not split", {59, 200, 220}, at(split, 2), {59, 200, 220}, std::nullopt},
        {"remove a middle zone", {40, 60, 127}, at(keyzone_remove, 1), {60, 127}, 0},
        {"remove the first zone", {40, 60, 127}, at(keyzone_remove, 0), {60, 127}, 0},
        {"remove the last zone", {40, 60, 127}, at(keyzone_remove, 2), {40, 127}, 1},
        {"remove the only zone", {127}, at(keyzone_remove, 0), {}, std::nullopt},
        {"remove past the zones", {40, 127}, at(keyzone_remove, 2), {40, 127}, std::nullopt},
        {"raise an upper key", {40, 60, 127}, set<keyzone_set_upper_key>(1, 70), {40, 70, 127}, {}},
        {"an upper key stays above the lowest key", {40, 60, 127}, set<keyzone_set_upper_key>(1, 30), {40, 41, 127}, {}},
        {"an upper key stays below the next zone's", {40, 60, 127}, set<keyzone_set_upper_key>(1, 127), {40, 126, 127}, {}},
        {"the first zone's upper key", {40, 60, 127}, set<keyzone_set_upper_key>(0, 200), {59, 60, 127}, {}},
        {"the last zone's upper key is never edited", {40, 60, 127}, set<keyzone_set_upper_key>(2, 100), {40, 60, 127}, {}},
        {"a lower key moves the previous upper key", {40, 60, 127}, set<keyzone_set_lower_key>(1, 30), {29, 60, 127}, {}},
        {"zone 0 keeps key 0", {40, 60, 127}, set<keyzone_set_lower_key>(1, 0), {0, 60, 127}, {}},
        {"a zone keeps its upper key", {40, 60, 127}, set<keyzone_set_lower_key>(1, 90), {59, 60, 127}, {}},
        {"the previous zone keeps its lowest key", {40, 60, 127}, set<keyzone_set_lower_key>(2, 41), {40, 41, 127}, {}},
        {"the first zone starts at 0", {40, 60, 127}, set<keyzone_set_lower_key>(0, 10), {40, 60, 127}, {}},
    };
    for (const zone_edit& edit : edits) {
        // A fresh list for each row, so no edit sees the result of an earlier one.
        keyzones zones = zones_ending_at(edit.before);
        // The edit itself runs inside this check, so the comparison of upper keys has to come
        // after it.
        EXPECT_EQ(edit.edit(zones), edit.selected) << edit.what;
        EXPECT_EQ(upper_keys(zones), edit.after) << edit.what;
    }
}

TEST(KeyZones, ANewZoneCopiesTheSplitZone)
{
    keyzones zones = zones_ending_at({40, 127});
    // Values that differ from zone 0's, so the checks below can tell which zone was copied.
    zones[1].semitones_transpose = -12;
    zones[1].disable = true;
    ASSERT_EQ(keyzone_split(zones, 1, 0), 2U);
    EXPECT_EQ(zones[2].semitones_transpose, -12);
    EXPECT_TRUE(zones[2].disable);
    // Channel 1 is the position zones_ending_at gave the split zone, not the new zone's position
    // 2.
    EXPECT_EQ(zones[2].midi_channel, 1);
}

// Each row lists the zones' colours in order and always splits zone 0. Red is palette index 1, so
// the first candidate is 4 % 16 + 1 = 5, Yellow; if another zone shows Yellow, the search goes on
// to index 6, Lime.
TEST(KeyZones, ANewZoneGetsTheNextColourNoZoneShows)
{
    struct colour_rule {
        const char* what;
        std::vector<const char*> colours;
        std::uint8_t hint;
        const char* new_colour;
    };
    // Counting starts four palette places after the zone's colour.
    for (const colour_rule& rule : {
             colour_rule{"after the zone's colour", {"Red"}, 9, "Yellow"},
             colour_rule{"skipping colours in use", {"Red", "Yellow"}, 9, "Lime"},
             colour_rule{"after the hint when the zone has no palette colour", {"Black"}, 31, "WarmYellow"},
             colour_rule{"blue when neither is a palette colour", {""}, 30, "Blue"},
         }) {
        keyzones zones;
        for (const char* colour : rule.colours) {
            midi_template_keyzone zone;
            zone.upper_key = static_cast<std::uint8_t>(63 + zones.size());
            zone.color = vq::symbol(colour);
            zones.push_back(zone);
        }
        // Stretches the last zone to the top key. Zone 0 then has at least keys 0 to 63, so it is
        // halved and the new zone lands at index 1 in every row.
        zones.back().upper_key = 127;
        ASSERT_EQ(keyzone_split(zones, 0, rule.hint), 1U) << rule.what;
        EXPECT_EQ(zones[1].color, vq::symbol(rule.new_colour)) << rule.what;
        // The split zone must keep its colour; only the new one is recoloured.
        EXPECT_EQ(zones[0].color, vq::symbol(rule.colours[0])) << rule.what;
    }
}

TEST(KeyZones, WhenEveryColourIsShownTheFirstCandidateIsTaken)
{
    // The zones all keep the default upper key, which breaks the zone order but does no harm here:
    // the colour search reads nothing but the colours.
    keyzones zones;
    for (const char* colour : {"Red", "Orange", "LightOrange", "WarmYellow", "Yellow", "Lime", "Green", "Mint", "Cyan",
                               "Turquoise", "Blue", "Plum", "Violet", "Purple", "Magenta", "Fuchsia"}) {
        midi_template_keyzone zone;
        zone.color = vq::symbol(colour);
        zones.push_back(zone);
    }
    // With all 16 colours taken the search falls back to its first candidate. From 1 that is 4 %
    // 16 + 1 = 5; from 13 it is 16 % 16 + 1 = 1, which shows the wrap past the end of the palette.
    EXPECT_EQ(keyzone_next_free_color(zones, 1), 5);
    EXPECT_EQ(keyzone_next_free_color(zones, 13), 1);
}

TEST(KeyZones, ASplitOfSixteenZonesIsRefusedAndChangesNothing)
{
    // Fifteen one-key zones on keys 0 to 14 and a last zone from 15 to 127. That zone has keys to
    // spare, so it is the number of zones and not a shortage of keys that stops the split.
    uppers full;
    for (int key = 0; key < 15; ++key) {
        full.push_back(key);
    }
    full.push_back(127);
    keyzones zones = zones_ending_at(full);
    try {
        keyzone_split(zones, 3, 0);
        // Reached only if nothing was thrown; FAIL returns from the test, so the check of the
        // upper keys runs only after the catch.
        FAIL() << "a seventeenth zone was made";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "keyzone_split: a template holds at most 16 key zones");
    }
    EXPECT_EQ(upper_keys(zones), full);
}

TEST(KeyZones, TheLowestKeyFollowsThePreviousZone)
{
    const keyzones zones = zones_ending_at({40, 60, 127});
    EXPECT_EQ(keyzone_lowest_key(zones, 0), 0);
    EXPECT_EQ(keyzone_lowest_key(zones, 1), 41);
    EXPECT_EQ(keyzone_lowest_key(zones, 2), 61);
    EXPECT_EQ(keyzone_lowest_key(zones, 3), 0);
    // 255 + 1 is 256, which becomes 0 when cut to 8 bits.
    EXPECT_EQ(keyzone_lowest_key(zones_ending_at({255, 10}), 1), 0);
}

}  // namespace
