/*
 * Drives the MIDI template editor with simulated pushes, encoder turns and screen buttons, then
 * compares the active template and the view state with expected values. The fixtures open the
 * editor on one tab in SetUp, and their helpers return references into the active template, so a
 * check reads the live data. Steps within a test build on each other: a turn starts from the value
 * the step before it left, so reordering them changes the expected numbers. Where an input must be
 * ignored, several tests compare the notification count or a copy taken beforehand.
 */
#include "clients/midi_templates/tests/midi_templates_fixture.hpp"

#include "models/control_ids/control_ids.hpp"
#include "models/midi_mappings/assignment_defaults.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
namespace actions = client_actions;
using namespace midi_mappings;

class ButtonsAndKnobsTab : public testing::MidiTemplatesClientFixture {
protected:
    void SetUp() override { open_editor_on(midi_template_editor_tab::buttons_and_knobs); }
    // The page's button set is itself optional and is dereferenced here, so the page must have
    // one; a page added in the editor does not. The returned optional is empty while the control
    // is unassigned.
    std::optional<midi_template_button>& button(std::size_t page, std::size_t control)
    {
        return (*active().pages[page].buttons)[control];
    }
    // Raises the shift flag just for the press and sends no button_shift event. A test that needs
    // shift held over several presses sets the flag itself.
    void with_shift(std::uint8_t screen_button)
    {
        delegate().shift = true;
        press(screen_button);
        delegate().shift = false;
    }
};

TEST_F(ButtonsAndKnobsTab, TheJoycoderPushAssignsAWhiteControlChangeButtonAndRemovesItAgain)
{
    push();
    const midi_template_button expected{button_mapping{cc{0, 0}, toggle{0, 127}}, vq::symbol("White"), "CC 0", false};
    EXPECT_EQ(button(0, 0), expected);
    EXPECT_EQ(notifications->count, 1);
    // An assigned button has two property pages, an unassigned control none, and a knob has one,
    // as the next test shows.
    EXPECT_EQ(view().property_page_count, 2);
    push();
    EXPECT_FALSE(button(0, 0));
    EXPECT_EQ(view().property_page_count, 0);

    // Down leaves the buttons for the knobs, so the next push fills knobs[0] instead of button 0.
    move<actions::joycoder_down_event>();
    push();
    const midi_template_knob knob{knob_mapping{cc{0, 0}, absolute{0, 127}}, "CC 0", false,
                                  knob_display_mode::unipolar_int};
    EXPECT_EQ(active().pages[0].knobs[0], knob);
    // Assign, remove and assign again make three notifications; the joycoder move between them
    // adds none.
    EXPECT_EQ(notifications->count, 3);
}

TEST_F(ButtonsAndKnobsTab, SelectionStopsAtTheEndsAndCountsThePropertyPagesOfTheControl)
{
    // The view counts controls from 1 while button() indexes from 0. Left at control 1 stays
    // there, and nine steps right, which would reach 10, stop at 8.
    move<actions::joycoder_left_event>();
    EXPECT_EQ(view().control, 1);
    for (int i = 0; i < 9; ++i) {
        move<actions::joycoder_right_event>();
    }
    EXPECT_EQ(view().control, 8);
    press(4);
    EXPECT_EQ(view().template_page, 1);
    EXPECT_EQ(view().property_page_count, 2);
    act(actions::button_page_right{true});
    // The second step right has nowhere to go: with two property pages the index stays at 1.
    act(actions::button_page_right{true});
    EXPECT_EQ(view().property_page, 1);
    // The knob below has a single property page, so index 1 would be past its end and the view
    // falls back to 0.
    move<actions::joycoder_down_event>();
    EXPECT_EQ(view().property_page_count, 1);
    EXPECT_EQ(view().property_page, 0);
    press(4);
    EXPECT_EQ(view().template_page, 1);
}

TEST_F(ButtonsAndKnobsTab, KindChangesTakeTheRememberedChannelNumberAndNote)
{
    push();
    // Channel goes from 0 to 3 and number from 0 to 20. The label was not typed by the user, so it
    // follows the number.
    turn(2, 3);
    turn(3, 20, true);
    EXPECT_EQ(button(0, 0)->mapping.assignment, (note_assignment{cc{3, 20}}));
    EXPECT_EQ(button(0, 0)->label, "CC 20");
    // An increment button turned into a note becomes a toggle, and its
    // behaviour can then only be toggle or gate.
    turn(4, 3);
    EXPECT_EQ(button(0, 0)->mapping.behaviour, (button_behaviour{increment{0, 127, 1, false}}));
    // The kinds run control change, program change, note, so two notches reach the note. It takes
    // channel 3 from the control change but starts at note 60, not at number 20.
    turn(1, 2);
    EXPECT_EQ(button(0, 0)->mapping.assignment, (note_assignment{note_on{3, 60, 60}}));
    EXPECT_EQ(button(0, 0)->mapping.behaviour, (button_behaviour{toggle{0, 127}}));
    // Three notches would reach increment on a control change button; on a note the range ends at
    // gate.
    turn(4, 3);
    EXPECT_EQ(button(0, 0)->mapping.behaviour, (button_behaviour{gate{0, 127}}));
    // Moves the note from 60 to 64, the value the next button is expected to pick up along with
    // channel 3.
    turn(3, 4, true);
    // The next button remembers the note; a program change has no number.
    move<actions::joycoder_right_event>();
    push();
    turn(1, 2);
    EXPECT_EQ(button(0, 1)->mapping.assignment, (note_assignment{note_on{3, 64, 60}}));
    turn(1, -1);
    EXPECT_EQ(button(0, 1)->mapping.assignment, (note_assignment{program_change{3}}));
    const int notified = notifications->count;
    // The number encoder has nothing to change on a program change, so the turn must not even
    // notify.
    turn(3, 5, true);
    EXPECT_EQ(notifications->count, notified);
}

TEST_F(ButtonsAndKnobsTab, BehavioursStartFromTheirDefaultsAndTheirParametersFollowTheEncoders)
{
    push();
    // The kind counts notches from toggle: 0 toggle, 1 gate, 2 trigger, 3 increment. What an
    // encoder edits depends on the behaviour: encoder 6 lowers the increment's upper value (127 -
    // 27 = 100), while for a toggle encoder 7 does that.
    const struct {
        int kind;
        std::uint8_t encoder;
        int steps;
        button_behaviour expected;
    } cases[] = {
        {1, 5, 10, gate{10, 127}},
        {2, 5, -7, trigger{120}},
        {3, 6, -27, increment{0, 100, 1, false}},
        {3, 7, -3, increment{0, 127, -2, false}},
        {3, 8, 1, increment{0, 127, 1, true}},
        {0, 7, -27, toggle{0, 100}},
    };
    for (const auto& [kind, encoder, steps, expected] : cases) {
        // Three notches back reach toggle from whichever behaviour the previous case left, so the
        // kind can be counted from there and its parameters start at their defaults. Otherwise the
        // second increment case could inherit the upper value 100.
        turn(4, -3);
        turn(4, kind);
        turn(encoder, steps, encoder != 8);
        // The encoder is cast to int because a std::uint8_t would be streamed as a character.
        EXPECT_EQ(button(0, 0)->mapping.behaviour, expected) << kind << " " << int(encoder);
    }
}

TEST_F(ButtonsAndKnobsTab, KnobsIgnoreUndefinedKindsAndBehaviours)
{
    move<actions::joycoder_down_event>();
    push();
    // Five notches run past the last knob kind and stop at program change; the behaviour turn
    // below likewise stops at relative offset.
    turn(1, 5);
    EXPECT_EQ(active().pages[0].knobs[0]->mapping.assignment, (control_change_assignment{program_change{0}}));
    turn(4, 5);
    EXPECT_EQ(active().pages[0].knobs[0]->mapping.behaviour, (knob_behaviour{relative_offset{1}}));
    // 1 - 40 would be -39, so the offset is held at its lower limit of -32.
    turn(5, -40, true);
    EXPECT_EQ(active().pages[0].knobs[0]->mapping.behaviour, (knob_behaviour{relative_offset{-32}}));
    turn(8, 9);
    EXPECT_EQ(active().pages[0].knobs[0]->display_mode, knob_display_mode::gm_volume_db);
}

TEST_F(ButtonsAndKnobsTab, TheColourPageChoosesAPaletteColour)
{
    push();
    // Encoder 1 picks the colour on the second property page, whereas on the first it changes the
    // assignment kind. White comes first in the palette, so turning back past it stays on White.
    act(actions::button_page_right{true});
    turn(1, 1);
    EXPECT_EQ(button(0, 0)->color, vq::symbol("Red"));
    turn(1, -3);
    EXPECT_EQ(button(0, 0)->color, vq::symbol("White"));
}

TEST_F(ButtonsAndKnobsTab, PagesAreAddedAndDuplicatedUpToSixteen)
{
    // The new page goes in after the selected one and becomes selected: page 0 stays, the new page
    // is 1 and the old page 1 becomes 2.
    with_shift(6);
    ASSERT_EQ(active().pages.size(), 3U);
    EXPECT_EQ(view().template_page, 1);
    EXPECT_EQ(view().template_page_count, 3);
    EXPECT_FALSE(active().pages[1].buttons);
    // The new page has no buttons: nothing to assign or to label.
    push();
    press(6);
    EXPECT_EQ(active().pages[1], midi_template_page{});

    // Steps to page 2, which does have buttons, so the copy made next has content to compare. The
    // copy lands at the selected index plus one.
    press(4);
    with_shift(7);
    ASSERT_EQ(active().pages.size(), 4U);
    EXPECT_EQ(view().template_page, 3);
    EXPECT_EQ(active().pages[3], active().pages[2]);
    EXPECT_TRUE(active().pages[3].buttons);

    // Adding stops one short of the limit so that duplicating fills the last place. After that
    // both adding and duplicating must leave the size and the notification count alone.
    while (active().pages.size() < max_pages - 1) {
        with_shift(6);
    }
    with_shift(7);
    EXPECT_EQ(active().pages.size(), max_pages);
    const int notified = notifications->count;
    with_shift(6);
    with_shift(7);
    EXPECT_EQ(active().pages.size(), max_pages);
    EXPECT_EQ(notifications->count, notified);
}

TEST_F(ButtonsAndKnobsTab, AMovedPageIsIndicatedUntilShiftIsReleased)
{
    // A copy, not a reference, since the move below puts different content at index 0.
    const midi_template_page first = active().pages[0];
    // Page 0 has no page to its left, so this move does nothing and is not shown as in progress.
    with_shift(3);
    EXPECT_FALSE(view().page_move_in_progress);
    delegate().shift = true;
    press(4);
    EXPECT_EQ(active().pages[1], first);
    EXPECT_EQ(view().template_page, 1);
    EXPECT_EQ(view().moved_page, 1);
    EXPECT_TRUE(view().page_move_in_progress);
    // The moved page is already the last of two, so it stays at index 1 while the move remains
    // indicated.
    press(4);
    EXPECT_EQ(view().template_page, 1);
    // The release event is what ends the indication; the flag on the delegate is reset separately
    // for later presses.
    act(actions::button_shift{false});
    delegate().shift = false;
    EXPECT_FALSE(view().page_move_in_progress);
}

TEST_F(ButtonsAndKnobsTab, DeletingAPageAsksFirstAndLeavesTheLastOne)
{
    with_shift(8);
    ASSERT_TRUE(view().delete_page_confirmation);
    // Button 7 declines the question and both pages remain.
    press(7);
    EXPECT_FALSE(view().delete_page_confirmation);
    EXPECT_EQ(active().pages.size(), 2U);
    const midi_template_page second = active().pages[1];
    with_shift(8);
    // Button 3 neither answers nor closes the question: the press of 8 after it still deletes page
    // 0, leaving the former second page.
    press(3);
    press(8);
    EXPECT_FALSE(view().delete_page_confirmation);
    ASSERT_EQ(active().pages.size(), 1U);
    EXPECT_EQ(active().pages[0], second);
    EXPECT_EQ(view().template_page_count, 1);
    // With a single page left the question is not even asked.
    with_shift(8);
    EXPECT_FALSE(view().delete_page_confirmation);
}

TEST_F(ButtonsAndKnobsTab, TheDefaultLabelReplacesTheUsersOne)
{
    press(4);
    settings->set_button_label(1, 0, "Play");
    press(6);
    EXPECT_EQ(button(1, 0)->label, "CC 112");
    EXPECT_FALSE(button(1, 0)->custom_label);
    // An unassigned control has nothing to name.
    press(3);
    press(7);
    EXPECT_FALSE(client.text_input().is_active());
}

TEST_F(ButtonsAndKnobsTab, AViewStatePastTheTemplatesPagesChangesNothing)
{
    press(4);
    // Shortens the template behind the client's back while page 1 is selected, so the view points
    // one past the end. Assigning, turning, relabelling and moving must then all leave the stored
    // templates equal to the copy.
    settings->data().get_active_midi_template().pages.pop_back();
    const auto before = settings->get_data().midi_templates;
    push();
    turn(1, 2);
    press(6);
    with_shift(4);
    EXPECT_EQ(settings->get_data().midi_templates, before);
    // A step left brings the view back into the template and refreshes its page count.
    press(3);
    EXPECT_EQ(view().template_page, 0);
    EXPECT_EQ(view().template_page_count, 1);
}

class PedalsTab : public testing::MidiTemplatesClientFixture {
protected:
    void SetUp() override { open_editor_on(midi_template_editor_tab::pedals); }
    std::optional<pedal_assignment>& pedal(std::size_t index)
    {
        return active().pedal_assignments[pmx_mk3::pedal_connected_property(index)];
    }
    // Steps the joycoder until the view reports the wanted pedal, from either direction, so a test
    // need not know where the selection stands.
    void select(int pedal)
    {
        while (view().pedal < pedal) {
            move<actions::joycoder_right_event>();
        }
        while (view().pedal > pedal) {
            move<actions::joycoder_left_event>();
        }
    }
};

TEST_F(PedalsTab, TheModeEncoderFillsAndEmptiesThePedal)
{
    select(2);
    EXPECT_EQ(view().pedal_property_page_count, 1);
    // The modes run empty, continuous, switch, with one, two and three property pages. Encoder 1
    // on the first property page walks through them and stops at both ends.
    turn(1, 1);
    EXPECT_EQ(pedal(2), (pedal_assignment{default_pedal_continuous_configuration()}));
    EXPECT_EQ(view().pedal_property_page_count, 2);
    act(actions::button_page_right{true});
    // The default number is 11, so ten notches give 21.
    turn(4, 10, true);
    EXPECT_EQ(std::get<cc>(std::get<pedal_continuous_configuration>(*pedal(2)).mapping.assignment).midi_cc_number, 21);
    act(actions::button_page_left{true});
    turn(1, 1);
    EXPECT_EQ(pedal(2), (pedal_assignment{default_pedal_switch_configuration()}));
    EXPECT_EQ(view().pedal_property_page_count, 3);
    // Switch again (the end of the range) keeps the edited assignment.
    act(actions::button_page_right{true});
    // Takes the tip from CC 64 to CC 65; a mode turn that rebuilt the defaults would bring 64
    // back.
    turn(3, 1, true);
    act(actions::button_page_left{true});
    turn(1, 1);
    EXPECT_EQ(std::get<pedal_switch_configuration>(*pedal(2)).mapping_tip.assignment,
              (control_change_assignment{cc{0, 65}}));
    turn(1, -2);
    EXPECT_FALSE(pedal(2));
    EXPECT_EQ(view().pedal_property_page_count, 1);
}

TEST_F(PedalsTab, AContinuousMappingKeepsItsRangeInOrderAndPitchBendHasAFixedOne)
{
    select(1);
    act(actions::button_page_right{true});
    // Returns a fresh copy on every call, so each check sees the current mapping. std::get throws
    // if the pedal is no longer continuous.
    auto mapping = [this] { return std::get<pedal_continuous_configuration>(*pedal(1)).mapping; };
    // The upper value falls from 127 but stops at 1, one above the lower value. Raising the lower
    // value by 50 then has no room, leaving 0 to 1.
    turn(7, -127, true);
    turn(5, 50, true);
    EXPECT_EQ(std::get<range>(mapping().behaviour), (range{0, 1}));
    turn(1, 1);
    EXPECT_EQ(mapping(), (continuous_mapping{pitch_bend{0}, range{0, 16383}}));
    turn(5, 10, true);
    EXPECT_EQ(mapping(), (continuous_mapping{pitch_bend{0}, range{0, 16383}}));
    // Going back to control change restores CC 11 with the full 0 to 127, not the narrowed range
    // from before the pitch bend.
    turn(1, -1);
    EXPECT_EQ(mapping(), (continuous_mapping{cc{0, 11}, range{0, 127}}));
}

TEST_F(PedalsTab, ASwitchPedalEditsItsTipAndRing)
{
    select(0);
    act(actions::button_page_right{true});
    turn(1, 1);
    act(actions::button_page_right{true});
    turn(3, 2, true);
    // A reference into the template, so the check after the next turn reads the edited ring
    // without fetching it again. It depends on the pedal staying a switch.
    const auto& pedal0 = std::get<pedal_switch_configuration>(*pedal(0));
    EXPECT_EQ(pedal0.mapping_tip.assignment, (control_change_assignment{program_change{0}}));
    EXPECT_EQ(pedal0.mapping_ring.assignment, (control_change_assignment{cc{0, 67}}));
    turn(1, 3);
    EXPECT_EQ(pedal0.mapping_ring.assignment, (control_change_assignment{program_change{0}}));
}

TEST_F(PedalsTab, CalibrationSendsItsThreeStepsAndHoldsTheFocusMeanwhile)
{
    select(0);
    // Pedal 0 holds a switch configuration and the press starts nothing; the continuous pedal 1
    // does enter step 1.
    press(7);
    EXPECT_EQ(view().calibration_step, 0);
    select(1);
    press(7);
    ASSERT_EQ(view().calibration_step, 1);
    EXPECT_FALSE(client.can_release_focus());
    const auto before = active().pedal_assignments;
    // Without calibration these two notches would empty the pedal. The turn, the property page
    // step and the pedal selection must all be dropped while it runs.
    turn(1, -2);
    act(actions::button_page_right{true});
    move<actions::joycoder_right_event>();
    EXPECT_EQ(active().pedal_assignments, before);
    EXPECT_EQ(view().pedal, 1);
    EXPECT_EQ(view().pedal_property_page, 0);
    press(8);
    press(8);
    EXPECT_EQ(view().calibration_step, 3);
    press(8);
    EXPECT_EQ(view().calibration_step, 0);
    EXPECT_TRUE(client.can_release_focus());
    const vq::symbol expression("PedalExpression");
    // The commands go out on the three presses of 8, as the step runs 1, 2, 3 and back to 0.
    // Button 7 sends none, which is why the count is still 3 after it is pressed again below.
    EXPECT_THAT(firmware->calibration_commands,
                ElementsAre(Pair(expression, 1U), Pair(expression, 3U), Pair(expression, 21U)));
    // This names an object inherited from the fixture, not the namespace alias. Before :: the
    // lookup considers only namespaces and types, so both uses work side by side.
    EXPECT_TRUE(actions.empty());

    press(7);
    // Losing the focus ends a running calibration without sending a command.
    client.focus_released();
    EXPECT_EQ(view().calibration_step, 0);
    EXPECT_EQ(firmware->calibration_commands.size(), 3U);
}

class TouchstripWheelsTab : public testing::MidiTemplatesClientFixture {
protected:
    void SetUp() override { open_editor_on(midi_template_editor_tab::touchstrip_and_wheels); }
    // Dereferences the stored optional, so the wheel must have an assignment.
    continuous_mapping& wheel(std::size_t index) { return *active().wheel_assignments[wheel_control_ids(index)]; }
};

TEST_F(TouchstripWheelsTab, ThePitchWheelsRangeIsFixedAndTheModulationWheelsIsEdited)
{
    // Position 0 is the touch strip, 1 the pitch wheel and 2 the modulation wheel, so wheel(0)
    // belongs to position 1.
    move<actions::joycoder_right_event>();
    turn(1, -1);
    EXPECT_EQ(wheel(0), (continuous_mapping{cc{0, 1}, range{0, 127}}));
    // The pitch wheel keeps 0 to 127 even as a control change, whereas the same turns on the
    // modulation wheel give 0 + 10 = 10 and 127 - 10 = 117.
    turn(5, 10, true);
    turn(6, -10, true);
    EXPECT_EQ(wheel(0), (continuous_mapping{cc{0, 1}, range{0, 127}}));
    move<actions::joycoder_right_event>();
    move<actions::joycoder_right_event>();
    EXPECT_EQ(view().strip_or_wheel, 2);
    turn(5, 10, true);
    turn(6, -10, true);
    EXPECT_EQ(wheel(1), (continuous_mapping{cc{0, 1}, range{10, 117}}));
    turn(1, 1);
    EXPECT_EQ(wheel(1), (continuous_mapping{pitch_bend{0}, range{0, 16383}}));
    turn(1, -1);
    EXPECT_EQ(wheel(1), (continuous_mapping{cc{0, 1}, range{0, 127}}));
    // The touch strip without an assignment ignores its encoders.
    move<actions::joycoder_left_event>();
    move<actions::joycoder_left_event>();
    active().touchstrip_assignments[touchstrip_control_ids(0)].reset();
    // The encoder must not create an assignment where there is none.
    turn(1, 1);
    EXPECT_FALSE(active().touchstrip_assignments[touchstrip_control_ids(0)]);
}

class KeyzonesTab : public testing::MidiTemplatesClientFixture {
protected:
    void SetUp() override { open_editor_on(midi_template_editor_tab::keyzones); }
    decltype(midi_template::keyboard_assignments)& zones() { return active().keyboard_assignments; }
    // Lists the whole layout, since a zone stores its upper key and begins one key above the zone
    // before it. The keys are widened to int for comparing and printing as numbers.
    std::vector<int> upper_keys()
    {
        std::vector<int> keys;
        for (const auto& zone : zones()) {
            keys.push_back(zone.upper_key);
        }
        return keys;
    }
};

TEST_F(KeyzonesTab, AddingSplitsTheSelectedZoneWithANewColourAndSelectsIt)
{
    zones().clear();
    // On an empty list adding creates one default zone. The next press splits its keys 0 to 127 at
    // 63 and selects the upper half.
    press(3);
    EXPECT_EQ(zones().size(), 1U);
    EXPECT_EQ(zones()[0], midi_template_keyzone{});
    press(3);
    EXPECT_THAT(upper_keys(), ElementsAre(63, 127));
    EXPECT_EQ(view().keyzone, 1);
    EXPECT_TRUE(zones()[0].color == vq::symbol());
    EXPECT_FALSE(zones()[1].color == vq::symbol());
    while (zones().size() < max_keyzones) {
        press(3);
    }
    const auto full = zones();
    press(3);
    EXPECT_EQ(zones(), full);
}

TEST_F(KeyzonesTab, RemovingGivesTheKeysToTheNeighbour)
{
    press(3);
    move<actions::joycoder_left_event>();
    // With zone 0 selected the split halves keys 0 to 63, giving 31 and 63, and selects the new
    // zone 1.
    press(3);
    ASSERT_THAT(upper_keys(), ElementsAre(31, 63, 127));
    move<actions::joycoder_left_event>();
    // Removing the first zone needs no key change: the next one now starts at 0. Removing the last
    // one below must instead raise its neighbour's upper key from 63 to 127.
    press(4);
    EXPECT_THAT(upper_keys(), ElementsAre(63, 127));
    EXPECT_EQ(view().keyzone, 0);
    move<actions::joycoder_right_event>();
    press(4);
    EXPECT_THAT(upper_keys(), ElementsAre(127));
    EXPECT_EQ(view().keyzone, 0);
    press(4);
    EXPECT_EQ(zones().size(), 1U);
}

TEST_F(KeyzonesTab, KeysMoveBetweenTheirNeighboursButNotAtTheOuterEnds)
{
    press(3);
    press(3);
    ASSERT_THAT(upper_keys(), ElementsAre(63, 95, 127));
    // The last zone's upper key stays; its lower key stops one key above
    // the first zone.
    turn(6, -10, true);
    EXPECT_THAT(upper_keys(), ElementsAre(63, 95, 127));
    // The last zone starts at 96, and 70 keys lower would be 26. It stops at 65, which leaves the
    // middle zone the single key 64.
    turn(5, -70, true);
    EXPECT_THAT(upper_keys(), ElementsAre(63, 64, 127));
    move<actions::joycoder_left_event>();
    // 64 + 80 would pass the keybed, so the key stops at 126 and the last zone keeps key 127.
    // Turning the lower key down next stops at 1, leaving key 0 to the first zone.
    turn(6, 80, true);
    EXPECT_THAT(upper_keys(), ElementsAre(63, 126, 127));
    turn(5, -70, true);
    EXPECT_THAT(upper_keys(), ElementsAre(0, 126, 127));
    move<actions::joycoder_left_event>();
    turn(5, 5, true);
    EXPECT_THAT(upper_keys(), ElementsAre(0, 126, 127));
}

TEST_F(KeyzonesTab, ADisabledZoneKeepsItsSettingsButItsPriority)
{
    turn(1, -1);
    ASSERT_TRUE(zones()[0].disable);
    // While the zone is disabled these turns are ignored, but encoder 8 still changes the
    // priority.
    turn(2, 3);
    turn(3, 5, true);
    turn(4, 2);
    turn(7, 2);
    EXPECT_EQ(zones()[0].midi_channel, 0);
    EXPECT_FALSE(zones()[0].velocity_curve);
    turn(8, 1);
    EXPECT_EQ(zones()[0].priority, keyzone_priority::keyzone);
    turn(1, 1);
    turn(4, 9);
    EXPECT_EQ(zones()[0].velocity_curve, odr::pmx::settings::velocity_curve::hard3);
    turn(7, 20);
    EXPECT_EQ(zones()[0].color, vq::symbol("Fuchsia"));
    turn(7, -20);
    EXPECT_TRUE(zones()[0].color == vq::symbol());
}

TEST_F(KeyzonesTab, AnUnorderedZoneListIsPutInOrderBeforeItsKeysChange)
{
    zones().clear();
    // In order and with the second 40 dropped, the keys are 40, 90, 127 and 200. The selected
    // index 1 is therefore 90 when the turn adds 2, giving 92.
    for (const int key : {127, 40, 200, 40, 90}) {
        zones().push_back(midi_template_keyzone{});
        zones().back().upper_key = static_cast<std::uint8_t>(key);
    }
    move<actions::joycoder_right_event>();
    EXPECT_EQ(view().keyzone, 1);
    turn(6, 2, true);
    EXPECT_THAT(upper_keys(), ElementsAre(40, 92, 127, 200));
    // A selection past the zones is clamped before it moves.
    for (int i = 0; i < 5; ++i) {
        move<actions::joycoder_right_event>();
    }
    EXPECT_EQ(view().keyzone, 3);

    // Two zones that are one once in order: the last is never removed.
    zones().clear();
    zones().resize(2);
    // Both default zones end at key 127, so they collapse into one before the removal is
    // considered, and a single zone may not be removed.
    press(4);
    EXPECT_THAT(upper_keys(), ElementsAre(127));
}

// A file may give a zone an upper key past the keybed and a channel past 15:
// the template keeps both through every edit, the encoders start from them
// brought into range, and only a turn of that encoder changes them.
TEST_F(KeyzonesTab, AKeyOrChannelPastTheKeybedStaysThroughTheEditsAndTheEncodersShowItInRange)
{
    zones().clear();
    zones().resize(2);
    zones()[0].upper_key = 59;
    zones()[1].upper_key = 200;
    zones()[1].midi_channel = 40;

    turn(6, 1, true);
    EXPECT_THAT(upper_keys(), ElementsAre(60, 200));
    EXPECT_EQ(zones()[1].midi_channel, 40);

    // Zone 1 plays keys 61 to 127: its encoders start at 127 and channel 16.
    move<actions::joycoder_right_event>();
    // Channel 40 is brought to 15 first and cannot go higher, so nothing is stored. One notch down
    // below counts from 15 and stores 14.
    turn(2, 1);
    turn(5, 1, true);
    EXPECT_EQ(zones()[1].midi_channel, 40);
    EXPECT_THAT(upper_keys(), ElementsAre(61, 200));
    turn(2, -1);
    EXPECT_EQ(zones()[1].midi_channel, 14);

    // Adding halves the keys the zone plays; removing gives them back.
    press(3);
    EXPECT_THAT(upper_keys(), ElementsAre(61, 94, 200));
    EXPECT_EQ(view().keyzone, 2);
    press(4);
    EXPECT_THAT(upper_keys(), ElementsAre(61, 200));
}

// The file may hold a transpose of -128, one below the encoder's range: a
// turn down keeps it, and only a turn up brings it to -127.
TEST_F(KeyzonesTab, ATransposeBelowTheEncodersRangeStaysUntilTurnedUp)
{
    zones()[0].semitones_transpose = -128;
    const int before = notifications->count;
    turn(3, -1, true);
    turn(3, -40, true);
    EXPECT_EQ(zones()[0].semitones_transpose, -128);
    EXPECT_EQ(notifications->count, before);
    // One notch gives -128 + 1 = -127. Clamping before adding, as happens with a channel past 15,
    // would give -126 instead.
    turn(3, 1, true);
    EXPECT_EQ(zones()[0].semitones_transpose, -127);
    turn(3, -1, true);
    EXPECT_EQ(zones()[0].semitones_transpose, -127);
}

TEST_F(KeyzonesTab, TheGeneralTabStartsItsEncodersFromTheTemplateAndWalksTheScreensPortMenu)
{
    press(2);
    // The menu reads Global, USB, MIDI, Dual.
    turn(1, 1);
    EXPECT_EQ(active().midi_output_preference, midi_output_preference::usb_priority);
    turn(1, 1);
    EXPECT_EQ(active().midi_output_preference, midi_output_preference::din_priority);
    turn(1, 1);
    EXPECT_EQ(active().midi_output_preference, midi_output_preference::dual);
    // A preference stored elsewhere is where the next notch starts.
    active().midi_output_preference = midi_output_preference::din_priority;
    turn(1, -1);
    EXPECT_EQ(active().midi_output_preference, midi_output_preference::usb_priority);
    // Global is stored as an empty preference, and turning past it stays there.
    turn(1, -5);
    EXPECT_FALSE(active().midi_output_preference);
    turn(3, 2);
    EXPECT_EQ(active().color, vq::symbol("Orange"));
    turn(3, -2);
    EXPECT_TRUE(active().color == vq::symbol());
}

}  // namespace
}  // namespace vq::odr::renderer
