/*
 * Runs the whole client with the browser page in focus: tests send user actions and agent answers
 * in, then read the view state, the settings, the screen model and what was recorded. The
 * recorders stand in for the agent link and the usage tracker, and nothing replies by itself, so a
 * transfer stays pending until a test calls answer. Tests start with the templates "Keys" and
 * "Bass", the first one selected and active. Several write to settings->data() directly to change
 * the list behind the browser's back.
 */
#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "base/testing/log_capture.hpp"
#include "clients/midi_templates/midi_templates_client.hpp"
#include "clients/midi_templates/tests/midi_templates_fixture.hpp"
#include "viewmodels/pages/dialog.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The template browser as the MIDI templates client runs it.
namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using protocol::midi_template_transfer_command;
using protocol::midi_template_transfer_event;
namespace actions = client_actions;

// Keeps the events in the order sent, with their templates, so tests can check both the commands
// and the data.
class transfer_recorder final : public testing::null_parser_renderer_mediator {
public:
    void sendMidiTemplateTransferEvent(midi_template_transfer_event event) override { sent.push_back(std::move(event)); }
    std::vector<midi_template_transfer_event> sent;
};

class usage_recorder final : public abstract_data_tracker {
public:
    void record_event(protocol::data_tracking_event& event) override
    {
        // Expects a string value; std::get throws for another type, which would fail the test. An
        // entry reads like "Edit MIDI Template: Bass".
        events.push_back(event.name + ": " + std::get<std::string>(event.value.value));
    }
    std::vector<std::string> events;
};

class TemplateBrowser : public testing::MidiTemplatesClientFixture {
protected:
    TemplateBrowser()
    {
        browser.set_action_callback([this](const device_action& action) { actions.push_back(fmt::format("{}", action)); });
        browser.focus_acquired();
        // Drops what taking the focus produced, so the list holds just the actions of the test.
        actions.clear();
    }

    void act(const client_action& action) { browser.handle_client_action(action, true); }
    void press(std::uint8_t button)
    {
        // Before the double colon, lookup considers namespaces and types but not variables, so
        // this is client_actions and not the fixture's list of the same name.
        act(actions::display_button{true, button});
        act(actions::display_button{false, button});
    }
    // Plays the agent's reply. Without data it is an empty answer, as when no template was chosen.
    void answer(midi_template_transfer_command command, std::vector<midi_mappings::midi_template> data = {})
    {
        browser.handle_midi_template_transfer_response({command, std::move(data)});
    }
    const midi_templates_view_state_model& view() const { return browser.view_state(); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> listed;
        for (const auto& entry : settings->get_data().midi_templates) {
            listed.push_back(entry.template_name);
        }
        return listed;
    }
    std::vector<midi_template_transfer_command> commands() const
    {
        std::vector<midi_template_transfer_command> listed;
        for (const auto& event : agent->sent) {
            listed.push_back(event.command);
        }
        return listed;
    }
    MidiTemplateBrowserModel& screen() { return *display->model.midiTemplateBrowser(); }
    bool dialogShown()
    {
        // The cast gives null for a missing object or one of another class, and both count as no
        // dialog.
        const auto* dialog = qobject_cast<Dialog*>(screen().dialog());
        return dialog != nullptr && dialog->showing();
    }

    // This and usage must stay declared above browser: members are initialised in declaration
    // order, and the client is built from both pointers.
    std::shared_ptr<transfer_recorder> agent = std::make_shared<transfer_recorder>();
    std::shared_ptr<usage_recorder> usage = std::make_shared<usage_recorder>();
    midi_templates_client browser{{display, agent, firmware, settings, keyboard,
                                   std::make_shared<joycoder_text_keyboard_controller>(keyboard), usage, nullptr},
                                  factory};
};

TEST_F(TemplateBrowser, TheDeleteQuestionNeedsTwoTemplatesAndTakesOnlyCancelAndConfirm)
{
    press(4);
    ASSERT_TRUE(view().browser_dialog_shown);
    EXPECT_TRUE(dialogShown());
    // Includes 1, 3 and 5, which would open the keyboard, and 6, which starts an import. The
    // inactive text input below shows that the name entry did not start behind the question.
    for (std::uint8_t other = 1; other <= 6; ++other) {
        press(other);
    }
    EXPECT_TRUE(view().browser_dialog_shown);
    EXPECT_FALSE(browser.text_input().is_active());
    press(7);
    EXPECT_FALSE(view().browser_dialog_shown);
    EXPECT_FALSE(dialogShown());
    EXPECT_THAT(names(), ElementsAre("Keys", "Bass"));

    // Confirmed, the selected and active template goes and the other
    // becomes active; with one left there is no question.
    press(4);
    press(8);
    EXPECT_FALSE(view().browser_dialog_shown);
    EXPECT_THAT(names(), ElementsAre("Bass"));
    EXPECT_EQ(settings->get_data().active_midi_template, "Bass");
    press(4);
    EXPECT_FALSE(view().browser_dialog_shown);
}

TEST_F(TemplateBrowser, LeavingThePageHidesTheDeleteQuestionAndPublishesOnlyThen)
{
    press(4);
    browser.focus_released();
    EXPECT_FALSE(view().browser_dialog_shown);
    EXPECT_FALSE(dialogShown());
    browser.focus_acquired();
    // Read after the focus is taken, so posts caused by that do not count. The second release
    // finds no question to hide and must post nothing.
    const int posts = display->posts;
    browser.focus_released();
    EXPECT_EQ(display->posts, posts);
}

TEST_F(TemplateBrowser, AnImportWaitsForTheAgentsTemplatesWhichArriveUnderFreeNames)
{
    press(6);
    EXPECT_THAT(commands(), IsEmpty()) << "no agent, no import";
    browser.set_agent_connected(true);
    press(6);
    EXPECT_THAT(commands(), ElementsAre(midi_template_transfer_command::import_request));
    EXPECT_EQ(view().transfer_state, midi_templates_view_state_model::import_pending);
    EXPECT_TRUE(dialogShown());
    // Stops at 7 because button 8 aborts the transfer. Button 6 is among them, so the count of 1
    // below also shows that no second import starts.
    for (std::uint8_t other = 1; other <= 7; ++other) {
        press(other);
    }
    EXPECT_EQ(commands().size(), 1U);
    EXPECT_FALSE(browser.text_input().is_active());

    // An answer of the other kind leaves the dialog open.
    vq::testing::log_capture log;
    answer(midi_template_transfer_command::export_response);
    EXPECT_TRUE(log.contains("warning: midi_template_browser_event_handler: command not handled (export_response)"));
    EXPECT_EQ(view().transfer_state, midi_templates_view_state_model::import_pending);

    answer(midi_template_transfer_command::import_response,
           {testing::editing_template("Keys"), testing::editing_template("Lead")});
    EXPECT_EQ(view().transfer_state, midi_templates_view_state_model::no_transfer);
    EXPECT_FALSE(dialogShown());
    // "Keys" is taken, so the arriving one becomes "Keys (2)", while "Lead" is free and keeps its
    // name. Both go to the end of the list.
    EXPECT_THAT(names(), ElementsAre("Keys", "Bass", "Keys (2)", "Lead"));
    EXPECT_EQ(settings->get_data().active_midi_template, "Keys");

    // Once the dialog is closed, answers are ignored.
    answer(midi_template_transfer_command::import_response, {testing::editing_template("Late")});
    EXPECT_TRUE(log.contains("ignored since device dialog not visible"));
    EXPECT_EQ(names().size(), 4U);
}

TEST_F(TemplateBrowser, ScreenButtonEightAbortsATransferUnderWay)
{
    browser.set_agent_connected(true);
    press(6);
    press(8);
    EXPECT_THAT(commands(), ElementsAre(midi_template_transfer_command::import_request,
                                        midi_template_transfer_command::abort));
    // The abort carries the command alone, without templates.
    EXPECT_TRUE(agent->sent.back().data.empty());
    EXPECT_EQ(view().transfer_state, midi_templates_view_state_model::no_transfer);

    // An empty import closes the dialog and changes nothing.
    press(6);
    answer(midi_template_transfer_command::import_response);
    EXPECT_EQ(view().transfer_state, midi_templates_view_state_model::no_transfer);
    EXPECT_THAT(names(), ElementsAre("Keys", "Bass"));
}

TEST_F(TemplateBrowser, TheExportModeTicksTemplatesAndSendsThemInOrder)
{
    press(7);
    EXPECT_FALSE(view().export_mode) << "no agent, no export";
    browser.set_agent_connected(true);
    act(actions::joycoder_encoder_event{1});
    press(7);
    ASSERT_TRUE(view().export_mode);
    EXPECT_TRUE(screen().exportMode());
    // Entering the mode ticks the selected template, here index 1.
    EXPECT_THAT(view().marked_templates, ElementsAre(1));

    // Tick and untick with screen button 5 or the push; Export needs a tick.
    press(5);
    EXPECT_THAT(view().marked_templates, IsEmpty());
    press(8);
    EXPECT_THAT(commands(), IsEmpty());
    // The push ticks index 1 again, the joycoder moves to 0 and the second push ticks that. The
    // set is ordered, so "Keys" is sent before "Bass" although it was ticked later.
    act(actions::joycoder_push_event{true});
    act(actions::joycoder_encoder_event{-1});
    act(actions::joycoder_push_event{true});
    EXPECT_THAT(view().marked_templates, ElementsAre(0, 1));
    EXPECT_THAT(actions, IsEmpty()) << "the push loads nothing in export mode";

    press(8);
    EXPECT_FALSE(view().export_mode);
    // After the export the ticks fall back to the selected template, index 0.
    EXPECT_THAT(view().marked_templates, ElementsAre(0));
    ASSERT_THAT(commands(), ElementsAre(midi_template_transfer_command::export_request));
    ASSERT_EQ(agent->sent[0].data.size(), 2U);
    EXPECT_EQ(agent->sent[0].data[0].template_name, "Keys");
    EXPECT_EQ(agent->sent[0].data[1].template_name, "Bass");
    EXPECT_EQ(view().transfer_state, midi_templates_view_state_model::export_pending);
    answer(midi_template_transfer_command::export_response);
    EXPECT_EQ(view().transfer_state, midi_templates_view_state_model::no_transfer);

    // Ticks on templates that went meanwhile export nothing; screen button 7
    // leaves the mode, and so does a lost agent.
    press(7);
    // With both templates removed, the tick on index 0 points past the end of the list. Button 8
    // must then leave the mode without a request, so the count stays at 1.
    settings->data().midi_templates.pop_back();
    settings->data().midi_templates.pop_back();
    press(8);
    EXPECT_FALSE(view().export_mode);
    EXPECT_EQ(commands().size(), 1U);
    settings->data().midi_templates = {testing::editing_template("Keys")};
    press(7);
    press(7);
    EXPECT_FALSE(view().export_mode);
    press(7);
    browser.set_agent_connected(false);
    EXPECT_FALSE(view().export_mode);
}

TEST_F(TemplateBrowser, TheJoycoderAndEncoderEightMoveTheSelectionOnceAnEventWithinTheList)
{
    // Eight more make ten templates, with indices 0 to 9, enough to test the larger step and its
    // limit.
    for (int i = 0; i < 8; ++i) {
        settings->data().midi_templates.push_back(testing::editing_template("T" + std::to_string(i)));
    }
    // A count of 5 still moves by one, since the browser takes the direction and not the size.
    act(actions::joycoder_encoder_event{5});
    EXPECT_EQ(view().selected_template, 1);
    EXPECT_EQ(screen().midiTemplates()->selectedIndex(), 1);
    act(actions::joycoder_encoder_event{0});
    EXPECT_EQ(view().selected_template, 0) << "a count of 0 moves back";
    act(actions::joycoder_encoder_event{-1});
    EXPECT_EQ(view().selected_template, 0);
    // With shift held an event moves seven places: 0 to 7, then 14, which is held at 9.
    delegate().shift = true;
    act(actions::joycoder_encoder_event{1});
    EXPECT_EQ(view().selected_template, 7);
    act(actions::joycoder_encoder_event{1});
    EXPECT_EQ(view().selected_template, 9) << "clamped to the last template";
    const int posts = display->posts;
    act(actions::joycoder_encoder_event{1});
    EXPECT_EQ(display->posts, posts) << "no move, nothing published";
    delegate().shift = false;

    struct scroll_case {
        float delta;
        // The selection expected after this turn. The cases build on each other, so their order
        // matters.
        std::int32_t selected;
    };
    // 0.35 at once moves once and keeps 0.05 for the next turn.
    for (const scroll_case t : {scroll_case{-0.05F, 9}, scroll_case{-0.05F, 8}, scroll_case{-0.35F, 7},
                                scroll_case{-0.04F, 6}, scroll_case{-0.02F, 6}}) {
        // The first -0.05 does not move the selection by itself, yet -0.04 does after the turn of
        // -0.35, because what was left over is added to it.
        act(actions::erp_event{8, t.delta});
        EXPECT_EQ(view().selected_template, t.selected) << t.delta;
    }
    const auto before = settings->get_data().midi_templates;
    // The other encoders must neither move the selection nor edit a template while the browser
    // shows.
    for (std::uint8_t other = 1; other <= 7; ++other) {
        act(actions::erp_event{other, 1.0F});
    }
    EXPECT_EQ(view().selected_template, 6);
    EXPECT_EQ(settings->get_data().midi_templates, before);
}

TEST_F(TemplateBrowser, NewAndDuplicateNameTheirTemplateOnTheKeyboardAndMakeItActive)
{
    press(1);
    ASSERT_TRUE(browser.text_input().is_active());
    EXPECT_EQ(browser.text_input().text(), "Midi Template");
    EXPECT_EQ(actions.back(), "set_page text_input");
    // On the keyboard page button 8 confirms the name. The new template goes to the end, index 2,
    // and becomes both active and selected.
    press(8);
    EXPECT_THAT(names(), ElementsAre("Keys", "Bass", "Midi Template"));
    EXPECT_EQ(settings->get_data().active_midi_template, "Midi Template");
    EXPECT_EQ(view().selected_template, 2);
    EXPECT_EQ(actions.back(), "set_page midi_template_browser");

    // Moves from the new template to "Bass" at index 1, which is why the duplicate is offered as
    // "Bass (2)".
    act(actions::joycoder_encoder_event{-1});
    press(3);
    EXPECT_EQ(browser.text_input().text(), "Bass (2)");
    press(8);
    EXPECT_THAT(names(), ElementsAre("Keys", "Bass", "Midi Template", "Bass (2)"));
    // Index 3 is the duplicate and index 1 its source, so the copy takes over the pages as well.
    EXPECT_EQ(settings->get_data().midi_templates[3].pages, settings->get_data().midi_templates[1].pages);

    // Rename the selected template.
    press(5);
    EXPECT_EQ(browser.text_input().text(), "Bass (2)");
    // Button 3 empties the text here, so the confirmation that follows is refused and the keyboard
    // stays open until button 7 cancels.
    press(3);
    press(8);
    EXPECT_EQ(names()[3], "Bass (2)");
    EXPECT_TRUE(browser.text_input().is_active()) << "an empty name is refused";
    press(7);
    EXPECT_FALSE(browser.text_input().is_active());
    // Just the two creations are recorded; the rename that was called off leaves no entry.
    EXPECT_THAT(usage->events, ElementsAre("Create MIDI Template: Midi Template", "Create MIDI Template: Bass (2)"));
}

TEST_F(TemplateBrowser, EditOpensTheSelectedTemplateAndLoadPlaysItOnTheStandaloneClient)
{
    act(actions::joycoder_encoder_event{1});
    press(2);
    EXPECT_EQ(settings->get_data().active_midi_template, "Bass");
    EXPECT_TRUE(view().editor_open);
    EXPECT_EQ(actions.back(), "set_page midi_template_editor");

    // Leaving and returning brings the browser back in place of the editor, so the joycoder moves
    // the template selection again.
    browser.focus_released();
    browser.focus_acquired();
    act(actions::joycoder_encoder_event{-1});
    act(actions::joycoder_push_event{true});
    EXPECT_EQ(settings->get_data().active_midi_template, "Keys");
    EXPECT_EQ(actions.back(), "request_focus standalone_midi");
    // Loads like the push does. "Keys" is already active, but the load is recorded again, hence
    // the two equal entries.
    press(8);
    EXPECT_THAT(usage->events,
                ElementsAre("Edit MIDI Template: Bass", "Load MIDI Template: Keys", "Load MIDI Template: Keys"));
}

TEST_F(TemplateBrowser, ThePresetButtonsStepTheActiveTemplateWithoutWrapping)
{
    // "Keys" is the first template, so stepping back must leave it active and not wrap round to
    // "Bass".
    act(actions::button_preset_previous{true});
    EXPECT_EQ(settings->get_data().active_midi_template, "Keys");
    const int refreshes = delegate().refreshes;
    act(actions::button_preset_next{true});
    act(actions::button_preset_next{false});
    EXPECT_EQ(delegate().refreshes, refreshes + 3) << "press and release refresh, and the step";
    EXPECT_EQ(settings->get_data().active_midi_template, "Bass");
    EXPECT_EQ(view().selected_template, 1) << "the selection on the active template follows";
    // "Bass" is the last of the two, so a further step forward changes nothing.
    act(actions::button_preset_next{true});
    EXPECT_EQ(settings->get_data().active_midi_template, "Bass");
}

}  // namespace
}  // namespace vq::odr::renderer
