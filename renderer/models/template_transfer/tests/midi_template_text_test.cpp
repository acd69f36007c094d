/*
 * Pins the exact log text of MIDI templates, from single pages and key zones up to a whole
 * transfer event. Short outputs are compared whole, longer ones by the fragments that matter, so a
 * change of a label, tab or line break in the text functions shows up here.
 */
#include "models/template_transfer/midi_template_text.hpp"

#include "models/template_transfer/midi_template_transfer.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vq::odr::midi_mappings {
namespace {

using ::testing::HasSubstr;

TEST(MidiTemplateText, AnEmptyTemplatePrintsItsFrame)
{
    midi_template empty;
    empty.template_name = "Empty";
    // With nothing assigned each heading still prints. An empty picture leaves nothing after
    // "Image:", not "0 bytes".
    EXPECT_EQ(midi_template_text(empty), "Name:\nEmpty\nKeyzones:\nPages:\n\nWheels:\n\nTouchstrips:\n\nPedals:\n"
                                         "Color:\n\nImage:\nHideTemplateName:false\n");
}

TEST(MidiTemplateText, PagesPrintEveryKnobAndButton)
{
    midi_template_page knobs_only;
    // This page has no button set, and the whole-text comparison proves that no "Buttons:" heading
    // appears for it. An unassigned knob has a space after the tab; an assigned one has its name
    // directly after it.
    std::string expected = "Knobs:\n";
    for (int k = 0; k < 8; ++k) {
        expected += "\t Knob unassigned\n";
    }
    EXPECT_EQ(midi_template_page_text(knobs_only), expected);

    midi_template_page page;
    page.knobs[0] = midi_template_knob{{cc{1, 7}, relative{-1}}, "Vol", false, knob_display_mode::unipolar_int};
    // The button set is optional and must be created before an element is assigned. Only index 1
    // is filled, so index 0 prints as unassigned ahead of "Up".
    page.buttons.emplace();
    (*page.buttons)[1] = midi_template_button{{note_on{2, 60, 90}, increment{0, 10, 2, true}}, vq::symbol("Red"), "Up"};
    const std::string text = midi_template_page_text(page);
    EXPECT_THAT(text, HasSubstr("\tVol: Assignment CC (channel 1, cc number 7), Behaviour Relative (step -1)\n"));
    EXPECT_THAT(text, HasSubstr("\nButtons:\n\t Button unassigned\n\tUp: Assignment Note (channel 2 pitch 60 vel 90), "
                                "Behaviour Increment (min 0, max 10, step 2, wrap true)\n"));
}

TEST(MidiTemplateText, KeyzonesAndPedalsPrintTheirParts)
{
    midi_template_keyzone zone;
    zone.semitones_transpose = -12;
    zone.color = vq::symbol("Blue");
    // Numbers print as stored. The default channel 0 stays 0 and is not counted from one, just as
    // cc{1, 7} above prints channel 1.
    EXPECT_EQ(midi_template_keyzone_text(zone), "upper key 127, channel 0, color Blue, transpose -12 semitones, "
                                                "velocity curve default, disabled false, priority plugin");
    // A curve that has been set prints by its own name in place of "default".
    zone.velocity_curve = pmx::settings::velocity_curve::hard2;
    EXPECT_THAT(midi_template_keyzone_text(zone), HasSubstr("velocity curve hard2"));

    midi_template shown;
    shown.pedal_assignments[vq::symbol("PedalSustain")] =
        pedal_switch_configuration{{true}, {cc{0, 64}, toggle{0, 127}}, {program_change{3}, trigger{9}}};
    // A pedal present in the map without a configuration still gets a line, unlike a pedal that is
    // not in the map, which the empty template above shows as no line at all.
    shown.pedal_assignments[vq::symbol("PedalAssign1")] = std::nullopt;
    // The map's own order, by symbol.
    const std::string text = midi_template_text(shown);
    EXPECT_THAT(text, HasSubstr("\tPedalAssign1: unassigned\n"));
    EXPECT_THAT(text, HasSubstr("\tPedalSustain: Pedal switch (inverted true): "
                                "Tip Assignment CC (channel 0, cc number 64), Behaviour Toggle (off 0, on 127), "
                                "Ring Assignment Prg Change (channel 3), Behaviour Trigger (value 9))\n"));
}

TEST(MidiTemplateText, ThePictureShowsOnlyItsLength)
{
    midi_template shown;
    // The newlines at both ends would give this text a log line of its own if it were printed raw.
    // The length counts them too: 1 + 7 + 1 + 6 + 1 + 4 + 1 = 21.
    shown.image_data = "\n[error] forged line\n";
    const std::string text = midi_template_text(shown);
    EXPECT_THAT(text, HasSubstr("Image:21 bytes\n"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("forged")));
}

TEST(MidiTemplateText, ATransferSeparatesItsTemplates)
{
    midi_template first;
    first.template_name = "A";
    midi_template second;
    second.template_name = "B";
    const std::string text = midi_template_list_text({first, second});
    // Templates are numbered from 0 and parted by "),"; the last one closes with ")" and no comma.
    EXPECT_THAT(text, ::testing::StartsWith("midi_template_transfer_data(midi_templates: [\nindex: 0, data: (\nName:\nA\n"));
    EXPECT_THAT(text, HasSubstr("HideTemplateName:false\n),\nindex: 1, data: (\nName:\nB\n"));
    EXPECT_THAT(text, ::testing::EndsWith("HideTemplateName:false\n)\n])\n"));
    // An empty list keeps both brackets, and its final newline puts the event's own closing
    // parenthesis on a separate line below.
    EXPECT_EQ(midi_template_list_text({}), "midi_template_transfer_data(midi_templates: [\n])\n");
    EXPECT_EQ(fmt::format("{}", protocol::midi_template_transfer_event{protocol::midi_template_transfer_command::abort, {}}),
              "midi_template_transfer_event(command: abort, data: midi_template_transfer_data(midi_templates: [\n])\n)");
}

}  // namespace
}  // namespace vq::odr::midi_mappings
