/*
 * Tests the presence lookups, the range setters and the curve names, mostly at the edges: slots
 * left empty, indices past the end, the limits of 16 bits and an enum value beyond the table.
 */
#include "models/template_editing/template_queries.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace {

using namespace vq::odr::midi_mappings;

TEST(TemplateQueries, AControlIsPresentOnlyWhereThePageAssignsIt)
{
    midi_template keys;
    midi_template_page first;
    first.knobs[2] = midi_template_knob{};
    // The button array is optional, so emplace has to create it before slot 7 can be assigned. The
    // second page is pushed without one, which covers the case of a page with no buttons.
    first.buttons.emplace()[7] = midi_template_button{};
    keys.pages.push_back(first);
    keys.pages.push_back(midi_template_page{});

    EXPECT_TRUE(midi_template_knob_present(keys, 0, 2));
    EXPECT_FALSE(midi_template_knob_present(keys, 0, 3));
    EXPECT_FALSE(midi_template_knob_present(keys, 0, 8));
    EXPECT_FALSE(midi_template_knob_present(keys, 2, 2));
    EXPECT_TRUE(midi_template_button_present(keys, 0, 7));
    EXPECT_FALSE(midi_template_button_present(keys, 0, 6));
    EXPECT_FALSE(midi_template_button_present(keys, 0, 8));
    EXPECT_FALSE(midi_template_button_present(keys, 1, 7));
    EXPECT_FALSE(midi_template_button_present(keys, 2, 7));
}

TEST(TemplateQueries, ARangeKeepsItsMinimumBelowItsMaximum)
{
    constexpr auto lowest = std::numeric_limits<std::int16_t>::min();
    constexpr auto highest = std::numeric_limits<std::int16_t>::max();
    // `minimum` chooses the setter: true runs range_set_min, false range_set_max.
    struct clamp {
        range before;
        bool minimum;
        std::int16_t value;
        range after;
    };
    // Setting a minimum of 500 under a maximum of 127 stores min(500, 126) = 126, and a maximum of
    // -5 over a minimum of 0 stores max(-5, 1) = 1. The last two rows are the exception to the
    // strict order: at the ends of 16 bits there is no room for a gap, so both ends stay equal.
    for (const clamp& entry : {
             clamp{{0, 127}, true, 20, {20, 127}},
             clamp{{0, 127}, true, 127, {126, 127}},
             clamp{{0, 127}, true, 500, {126, 127}},
             clamp{{0, 127}, false, 0, {0, 1}},
             clamp{{0, 127}, false, -5, {0, 1}},
             clamp{{0, 127}, false, 16383, {0, 16383}},
             clamp{{lowest, lowest}, true, 0, {lowest, lowest}},
             clamp{{highest, highest}, false, 0, {highest, highest}},
         }) {
        // The row is const, so the setter works on a copy.
        range edited = entry.before;
        if (entry.minimum) {
            range_set_min(edited, entry.value);
        } else {
            range_set_max(edited, entry.value);
        }
        EXPECT_EQ(edited, entry.after) << entry.before.min << ".." << entry.before.max << " " << entry.value;
    }
}

TEST(TemplateQueries, VelocityCurvesHaveDisplayNames)
{
    using vq::odr::pmx::settings::velocity_curve;
    using vq::odr::pmx::settings::velocity_curve_display_name;
    EXPECT_EQ(velocity_curve_display_name(velocity_curve::soft3), "Soft 3");
    EXPECT_EQ(velocity_curve_display_name(velocity_curve::soft1), "Soft 1");
    EXPECT_EQ(velocity_curve_display_name(velocity_curve::linear), "Linear");
    EXPECT_EQ(velocity_curve_display_name(velocity_curve::hard3), "Hard 3");
    EXPECT_EQ(velocity_curve_display_name(velocity_curve::fixed), "Fixed");
    // 8 is the first value past the eight names and must give an empty name, not a read beyond the
    // table.
    EXPECT_EQ(velocity_curve_display_name(static_cast<velocity_curve>(8)), std::string_view{});
}

}  // namespace
