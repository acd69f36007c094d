/*
 * Pins down the default assignments, behaviours, pedal configurations and pages, together with the
 * short names and the zone channel helpers. Expected values are whole variants or records, so both
 * the chosen alternative and its numbers have to match. The tests share no state and can run in
 * any order.
 */
#include "models/midi_mappings/assignment_defaults.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::midi_mappings {
namespace {

TEST(AssignmentDefaults, ControlAssignmentsByKind)
{
    // The three factories share one signature, so a function pointer lets one loop cover them. The
    // text names the failing row, as EXPECT_EQ carries on with the others.
    struct row {
        const char* what;
        channel_assignment (*make)(std::uint8_t);
        std::uint8_t kind;
        channel_assignment expected;
    };
    // Kinds 7 and 255 show the fallback: an unlisted number gives the same controller as kind 0,
    // which is 1 for a wheel and 11 for the strip and the continuous pedal.
    const std::vector<row> rows{
        {"wheel 0", default_wheel_assignment, 0, cc{0, 1}},
        {"wheel 7", default_wheel_assignment, 7, cc{0, 1}},
        {"wheel 1", default_wheel_assignment, 1, pitch_bend{0}},
        {"wheel 2", default_wheel_assignment, 2, program_change{0}},
        {"strip 0", default_touchstrip_assignment, 0, cc{0, 11}},
        {"strip 1", default_touchstrip_assignment, 1, pitch_bend{0}},
        {"strip 2", default_touchstrip_assignment, 2, program_change{0}},
        {"pedal 0", default_pedal_continuous_assignment, 0, cc{0, 11}},
        {"pedal 2", default_pedal_continuous_assignment, 2, program_change{0}},
        {"pedal 255", default_pedal_continuous_assignment, 255, cc{0, 11}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.make(r.kind), r.expected) << r.what;
    }
}

TEST(AssignmentDefaults, SwitchPedalAssignmentsByKindAndContact)
{
    // The flag tells the contacts apart: true is the tip with controller 64, false the ring with
    // 65.
    EXPECT_EQ(default_pedal_switch_assignment(0, true), control_change_assignment(cc{0, 64}));
    EXPECT_EQ(default_pedal_switch_assignment(0, false), control_change_assignment(cc{0, 65}));
    // The fallback goes the other way for switch pedals: kind 5 gives a program change just as
    // kind 1 does, and the contact no longer matters.
    for (const std::uint8_t kind : {1, 5}) {
        for (const bool tip : {true, false}) {
            EXPECT_EQ(default_pedal_switch_assignment(kind, tip), control_change_assignment(program_change{0}));
        }
    }
}

TEST(AssignmentDefaults, ButtonBehaviourByKind)
{
    EXPECT_EQ(default_button_behaviour(0), button_behaviour(toggle{0, 127}));
    EXPECT_EQ(default_button_behaviour(1), button_behaviour(gate{0, 127}));
    EXPECT_EQ(default_button_behaviour(2), button_behaviour(trigger{127}));
    EXPECT_EQ(default_button_behaviour(3), button_behaviour(increment{0, 127, 1, false}));
    // A number past the listed kinds behaves like 3, not like 0.
    EXPECT_EQ(default_button_behaviour(200), button_behaviour(increment{0, 127, 1, false}));
}

TEST(AssignmentDefaults, PedalConfigurations)
{
    const auto continuous = default_pedal_continuous_configuration();
    EXPECT_FALSE(continuous.configuration.invert);
    EXPECT_FALSE(continuous.configuration.swap_tip_ring);
    EXPECT_EQ(continuous.mapping, (continuous_mapping{cc{0, 11}, range{0, 127}}));

    const auto switched = default_pedal_switch_configuration();
    EXPECT_FALSE(switched.configuration.invert);
    EXPECT_EQ(switched.mapping_tip, (switch_mapping{cc{0, 64}, gate{0, 127}}));
    EXPECT_EQ(switched.mapping_ring, (switch_mapping{cc{0, 65}, gate{0, 127}}));
}

TEST(AssignmentDefaults, DefaultPagesNumberKnobsByPageAndButtonsAlike)
{
    for (const int page_index : {0, 1}) {
        const auto page = make_default_midi_template_page(page_index);
        // ASSERT and not EXPECT, because the optional is dereferenced below and the test must stop
        // if it is empty.
        ASSERT_TRUE(page.buttons.has_value());
        for (std::size_t i = 0; i < controls_per_page; ++i) {
            ASSERT_TRUE(page.knobs[i].has_value());
            const auto& knob = *page.knobs[i];
            // Page 0 starts at controller 14 and page 1 at 22, so slot 7 of page 1 gets 14 + 8 + 7
            // = 29.
            const auto knob_cc = static_cast<std::uint8_t>(14 + 8 * page_index + static_cast<int>(i));
            EXPECT_EQ(knob.mapping, (knob_mapping{cc{0, knob_cc}, absolute{0, 127}}));
            EXPECT_EQ(knob.label, "CC " + std::to_string(knob_cc));
            EXPECT_FALSE(knob.custom_label);
            EXPECT_EQ(knob.display_mode, knob_display_mode::unipolar_int);

            ASSERT_TRUE((*page.buttons)[i].has_value());
            const auto& button = *(*page.buttons)[i];
            // The page index plays no part here: slot 0 is 112 and slot 7 is 119 on both pages.
            const auto button_cc = static_cast<std::uint8_t>(112 + i);
            EXPECT_EQ(button.mapping, (button_mapping{cc{0, button_cc}, toggle{0, 127}}));
            EXPECT_EQ(button.color, vq::symbol("White"));
            EXPECT_EQ(button.label, "CC " + std::to_string(button_cc));
            EXPECT_FALSE(button.custom_label);
        }
    }
    // Written out as literals, so that a mistake in the loop's own formula cannot hide the same
    // mistake in the code under test.
    EXPECT_EQ(make_default_midi_template_page(0).knobs[0]->label, "CC 14");
    EXPECT_EQ(make_default_midi_template_page(1).knobs[7]->label, "CC 29");
}

// The controller number is kept in one byte, so a high page index wraps round instead of being
// clamped or refused.
TEST(AssignmentDefaults, KnobControllerNumbersWrapAt256)
{
    // 8 × 30 + 14 + 2 = 256 → 0
    EXPECT_EQ(make_default_midi_template_page(30).knobs[2]->mapping.assignment,
              control_change_assignment(cc{0, 0}));
}

TEST(AssignmentDefaults, ShortNames)
{
    // The name shows the controller number but not the channel: channel 3 leaves no trace in "CC
    // 7".
    EXPECT_EQ(assignment_short_name(control_change_assignment(cc{3, 7})), "CC 7");
    EXPECT_EQ(assignment_short_name(control_change_assignment(program_change{0})), "PC");
    EXPECT_EQ(assignment_short_name(note_assignment(cc{0, 112})), "CC 112");
    EXPECT_EQ(assignment_short_name(note_assignment(program_change{4})), "PC");
    // Pitch and velocity are left out as well, so two different notes share one name.
    EXPECT_EQ(assignment_short_name(note_assignment(note_on{0, 12, 90})), "NO");
    EXPECT_EQ(assignment_short_name(note_assignment(note_on{0, 99, 1})), "NO");
}

TEST(AssignmentDefaults, KeyzoneChannelKeepsTheLowByte)
{
    // 0x10F is 271, and its low byte 0x0F is channel 15. Comparing addresses shows that the setter
    // returns the zone it was given and not a copy.
    midi_template_keyzone zone;
    EXPECT_EQ(&set_keyzone_midi_channel(zone, 0x10F), &zone);
    EXPECT_EQ(keyzone_midi_channel(zone), 0x0F);
}

}  // namespace
}  // namespace vq::odr::midi_mappings
