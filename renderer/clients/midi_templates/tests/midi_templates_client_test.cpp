/*
 * Drives a MIDI templates client through focus changes and button, joycoder and encoder actions,
 * then checks what comes out: view state, settings, device actions as text, and the counts kept by
 * the delegate, display and notification doubles. The calls are direct and the results are read
 * right after them, with no waiting. Where a test starts with open_editor_on, the recorded actions
 * and the notification count are cleared there, so its expectations cover the test's own steps.
 * Two cases use a client other than the fixture's, one with a browser double and one with an
 * accessibility hub.
 */
#include "clients/midi_templates/midi_templates_client.hpp"

#include "clients/midi_templates/tests/midi_templates_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace actions = client_actions;

// Returns true for every action, so whatever reaches it counts as taken. The counters tell a test
// whether the client passed something on or kept it to itself.
class browser_double final : public abstract_midi_template_browser_event_handler {
public:
    explicit browser_double(midi_template_browser_links links) : links_(std::move(links)) {}

    bool handle(const client_action& action) override
    {
        ++handled;
        // The press, and not the release, calls back through links_, so the editor opens while the
        // client's call into handle is still running. The counter has gone up by then, so the
        // opening push itself is counted.
        if (const auto* push = std::get_if<actions::joycoder_push_event>(&action); push && push->pressed) {
            links_.open_editor();
        }
        return true;
    }
    void drop_pending_state() override { ++drops; }
    void handle_midi_template_transfer_response(const protocol::midi_template_transfer_event&) override
    {
        ++responses;
    }

    midi_template_browser_links links_;
    int handled = 0;
    int drops = 0;
    int responses = 0;
};

class MidiTemplatesClient : public testing::MidiTemplatesClientFixture {};

// The inherited plain client exists here too and shares the display, settings and keyboard. Steps
// must go to withBrowser directly, because act and press send to the other client.
class MidiTemplatesClientWithBrowser : public testing::MidiTemplatesClientFixture {
protected:
    // Declared before withBrowser so that its null initialiser has run before the lambda can store
    // a pointer here; in the opposite order it could wipe that pointer. The client owns the
    // double, so this is valid only as long as the client keeps it.
    browser_double* browser = nullptr;
    midi_templates_client withBrowser{{display, nullptr, firmware, settings, keyboard,
                                       std::make_shared<joycoder_text_keyboard_controller>(keyboard), nullptr, nullptr},
                                      factory, [this](midi_template_browser_links links) {
                                          auto made = std::make_unique<browser_double>(std::move(links));
                                          browser = made.get();
                                          return made;
                                      }};
};

TEST_F(MidiTemplatesClientWithBrowser, TheBrowserTakesActionsUntilItOpensTheEditorAndTheMidiTemplatesButtonClosesIt)
{
    std::vector<std::string> log;
    withBrowser.set_action_callback([&log](const device_action& action) { log.push_back(fmt::format("{}", action)); });
    withBrowser.focus_acquired();
    withBrowser.handle_client_action(actions::joycoder_push_event{true}, true);
    EXPECT_EQ(browser->handled, 1);
    EXPECT_TRUE(withBrowser.view_state().editor_open);
    EXPECT_EQ(log.back(), "set_page midi_template_editor");
    // With the editor open the browser no longer sees the joycoder: handled stays at the 1 left by
    // the push.
    withBrowser.handle_client_action(actions::joycoder_right_event{true}, true);
    EXPECT_EQ(browser->handled, 1);

    withBrowser.handle_client_action(actions::button_midi_templates{true}, true);
    EXPECT_FALSE(withBrowser.view_state().editor_open);
    EXPECT_EQ(browser->drops, 1);
    // The release of the same button must not drop the browser's state a second time.
    withBrowser.handle_client_action(actions::button_midi_templates{false}, true);
    EXPECT_EQ(browser->drops, 1);
    EXPECT_EQ(log.back(), "set_page midi_template_browser");

    withBrowser.handle_midi_template_transfer_response({});
    EXPECT_EQ(browser->responses, 1);
}

TEST_F(MidiTemplatesClient, TheTabSwitcherMovesWithinTheTabsAndScreenButtonEightLeavesForStandaloneMidi)
{
    open_editor_on(midi_template_editor_tab::buttons_and_knobs);
    press(1);
    EXPECT_EQ(view().editor_tab, midi_template_editor_tab::buttons_and_knobs);
    // Going from tab 0 to tab 4 takes four presses, so the last two of the six show that the
    // switcher stops at the end and does not wrap round.
    for (int i = 0; i < 6; ++i) {
        press(2);
    }
    EXPECT_EQ(view().editor_tab, midi_template_editor_tab::general);
    EXPECT_EQ(display->model.midiTemplateEditor()->tab(), 4);
    press(8);
    // ElementsAre wants exactly this one entry, so the tab presses above recorded no device
    // action. Here actions is the fixture's list; in actions:: the lookup skips data members and
    // finds the namespace alias.
    EXPECT_THAT(actions, ElementsAre("request_focus standalone_midi"));

    // On the first tab Shift and the delete question keep the switcher out.
    for (int i = 0; i < 4; ++i) {
        press(1);
    }
    // Shift is not sent as an action: the delegate reports it through shift_held, so the flag has
    // to stay set for both the press and the release.
    delegate().shift = true;
    press(2);
    EXPECT_EQ(view().editor_tab, midi_template_editor_tab::buttons_and_knobs);
    press(8);
    EXPECT_TRUE(view().delete_page_confirmation);
    delegate().shift = false;
    // Shift is up again, so it is the open delete question that holds the tab in place now.
    press(2);
    EXPECT_EQ(view().editor_tab, midi_template_editor_tab::buttons_and_knobs);
    // Still the one entry from before: with Shift held, screen button 8 raised the question and
    // did not ask for the other client's focus again.
    EXPECT_EQ(actions.size(), 1U);
}

TEST_F(MidiTemplatesClient, AnUnfocusedClientTakesOnlyWhatItsTextEntryTakes)
{
    open_editor_on(midi_template_editor_tab::buttons_and_knobs);
    client.handle_client_action(actions::joycoder_push_event{true}, false);
    EXPECT_EQ(notifications->count, 0);

    // A knob of the default page, renamed: the keyboard takes the joycoder
    // even while another client is focused.
    press(4);
    move<actions::joycoder_down_event>();
    press(7);
    ASSERT_TRUE(client.text_input().is_active());
    EXPECT_EQ(client.text_input().text(), "CC 22");
    EXPECT_EQ(actions.back(), "set_page text_input");
    // Refreshes are compared with a count taken here, because open_editor_on does not reset them.
    const int refreshes = delegate().refreshes;
    client.handle_client_action(actions::joycoder_right_event{true}, false);
    EXPECT_EQ(delegate().refreshes, refreshes + 1);
    // The control stays at 1 while the keyboard's focus moves to key 1, which shows that the right
    // turn went to the text entry and not to the editor.
    EXPECT_EQ(view().control, 1);
    EXPECT_EQ(keyboard->focus_index(), 1U);

    // Screen button 8 saves the typed name as the knob's own label.
    client.handle_client_action(actions::display_button{true, 8}, true);
    EXPECT_FALSE(client.text_input().is_active());
    EXPECT_EQ(actions.back(), "set_page midi_template_editor");
    const auto& knob = *active().pages[1].knobs[0];
    // The text was never edited, since the joycoder only moved the keyboard's focus. Saving an
    // unchanged "CC 22" still marks the label as custom.
    EXPECT_TRUE(knob.custom_label);
    EXPECT_EQ(knob.label, "CC 22");
}

TEST_F(MidiTemplatesClient, FocusComesBackWhereItWasUnlessAnotherTemplateBecameActive)
{
    open_editor_on(midi_template_editor_tab::keyzones);
    client.focus_released();
    EXPECT_FALSE(view().editor_open);
    client.focus_acquired();
    EXPECT_EQ(view().editor_tab, midi_template_editor_tab::keyzones);
    EXPECT_EQ(view().selected_template, 0);

    client.focus_released();
    // The name changes between the release and the next acquire, so focus_acquired has to notice
    // it. Bass is index 1, and the remembered keyzones tab gives way to the first one.
    settings->data().active_midi_template = "Bass";
    client.focus_acquired();
    EXPECT_EQ(view().editor_tab, midi_template_editor_tab::buttons_and_knobs);
    EXPECT_EQ(view().selected_template, 1);
    EXPECT_EQ(display->model.midiTemplateBrowser()->midiTemplates()->selectedIndex(), 1);
}

TEST_F(MidiTemplatesClient, LosingTheFocusCancelsTheEntryAndHidesTheDialogs)
{
    open_editor_on(midi_template_editor_tab::buttons_and_knobs);
    delegate().shift = true;
    press(8);
    ASSERT_TRUE(view().delete_page_confirmation);
    delegate().shift = false;
    press(7);
    client.focus_released();
    EXPECT_FALSE(view().delete_page_confirmation);
    EXPECT_FALSE(view().editor_open);

    // An entry running when the focus goes is cancelled.
    client.focus_acquired();
    // From here to the rename the steps are those of the unfocused client's test, so the same knob
    // is being named.
    client.open_editor();
    press(4);
    move<actions::joycoder_down_event>();
    press(7);
    ASSERT_TRUE(client.text_input().is_active());
    client.focus_released();
    EXPECT_FALSE(client.text_input().is_active());
    // Saving the same text would have set custom_label, so a false here proves that the entry was
    // dropped and not saved.
    EXPECT_FALSE(active().pages[1].knobs[0]->custom_label);
}

TEST_F(MidiTemplatesClient, TheAgentFlagIsPublishedEveryTimeAndALostAgentEndsTheExportMode)
{
    // The test counts from here, so posts made while the client was built do not matter. The
    // second call repeats the same value and must still post.
    const int posts = display->posts;
    client.set_agent_connected(true);
    client.set_agent_connected(true);
    EXPECT_EQ(display->posts, posts + 2);
    // Neither call refreshed the LEDs, because the client has no focus yet; the same kind of call
    // after focus_acquired adds one refresh.
    EXPECT_EQ(delegate().refreshes, 0);
    client.focus_acquired();
    const int refreshes = delegate().refreshes;
    client.set_agent_connected(false);
    EXPECT_FALSE(view().agent_connected);
    EXPECT_FALSE(view().export_mode);
    EXPECT_EQ(delegate().refreshes, refreshes + 1);
}

TEST_F(MidiTemplatesClient, ThePresetButtonsNameTheNeighbouringTemplatesWhileTheClientIsFocused)
{
    auto hub = std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    const std::vector<accessible_control> controls{{0, 2, 0, accessibility_control_state::no_state, "Previous"},
                                                   {0, 3, 0, accessibility_control_state::no_state, "Next"}};
    hub->set_controls(accessibility_control_model(controls));
    // The key map ties the two preset actions to the controls at {2, 0} and {3, 0}, the same
    // positions that texts reads back.
    hub->set_key_map({{make_client_action_key(client_action_kind::button_preset_previous), {2, 0}},
                      {make_client_action_key(client_action_kind::button_preset_next), {3, 0}}});
    using text_pair = std::pair<std::string, std::string>;
    // Looks the controls up anew and copies their texts at each call, so a result does not depend
    // on a model that is replaced later.
    const auto texts = [&hub] {
        return text_pair(hub->controls().find(2, 0)->text, hub->controls().find(3, 0)->text);
    };
    // The third template puts Bass in the middle: Keys is index 0, Bass 1 and Lead 2, so there is
    // a neighbour on both sides.
    settings->data().midi_templates.push_back(testing::editing_template("Lead"));
    settings->data().active_midi_template = "Bass";
    midi_templates_client spoken{{display, nullptr, firmware, settings, keyboard,
                                  std::make_shared<joycoder_text_keyboard_controller>(keyboard), nullptr, hub},
                                 factory};
    spoken.focus_acquired();
    EXPECT_EQ(texts(), text_pair("Previous template: Keys", "Next template: Lead"));
    // Giving up the focus must bring back the hub's own texts, not leave the template names
    // behind.
    spoken.focus_released();
    EXPECT_EQ(texts(), text_pair("Previous", "Next"));
}

TEST_F(MidiTemplatesClient, TheJoycoderIsTakenAndGivenBackOnce)
{
    const vq::symbol joycoder("joycoder");
    EXPECT_TRUE(client.handle_unfocused_action(actions::focus_events_secondary_focus_acquired{joycoder}));
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_acquired{joycoder}));
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_released{vq::symbol("ring")}));
    EXPECT_TRUE(client.handle_unfocused_action(actions::focus_events_secondary_focus_released{joycoder}));
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_released{joycoder}));
    // Five calls leave two ring changes. The repeated acquire, the release of another symbol and
    // the repeated release return false and do not touch the ring.
    EXPECT_THAT(delegate().rings, ElementsAre(true, false));
}

TEST_F(MidiTemplatesClient, WithoutItsActiveTemplateTheEditorChangesNothing)
{
    open_editor_on(midi_template_editor_tab::buttons_and_knobs);
    // Set after the editor has opened on Keys, so the editor is left with a name that no template
    // has.
    settings->data().active_midi_template = "Gone";
    // A copy, not a reference, so the comparison at the end would notice a change made in place.
    const auto before = settings->get_data().midi_templates;
    // One round for each of the five tabs; the press of screen button 2 at the end of a round
    // moves on to the next, and after the last tab it has nowhere to go.
    for (int tab = 0; tab < 5; ++tab) {
        push();
        delegate().shift = true;
        press(6);
        delegate().shift = false;
        press(3);
        press(4);
        press(7);
        for (std::uint8_t encoder = 1; encoder <= 8; ++encoder) {
            turn(encoder, 3);
        }
        press(2);
    }
    EXPECT_EQ(settings->get_data().midi_templates, before);
    EXPECT_EQ(notifications->count, 0);
    EXPECT_FALSE(client.text_input().is_active());
}

}  // namespace
}  // namespace vq::odr::renderer
