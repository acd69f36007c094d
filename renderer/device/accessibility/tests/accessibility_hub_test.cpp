/*
 * Checks the accessibility hub, which joins the enabled switch, the screen reader's connection,
 * the Shift layer and the control model, and decides what is sent and when a press is spoken. The
 * fixture gives the hub a small set of zones, controls and keys, a recording sender and a clock
 * that the tests move by hand. Most tests first make the hub active, then press or change controls
 * and compare the lines sent. Waiting presses, the respeak window and held-back disables depend on
 * the order of calls and on that clock. The last test drives the hub through the settings
 * observer.
 */
#include "device/accessibility/accessibility_hub.hpp"
#include "device/accessibility/accessibility_settings_observer.hpp"

#include "base/testing/log_capture.hpp"
#include "device/accessibility/testing/recording_sender.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using state = accessibility_control_state;
using type = accessibility_control_type;
using kind = client_action_kind;

// Control 1 differs in type between its layers, and control 2 has no Shift record. Controls 3, 17
// and 33 have async types, which wait for data before they are spoken. Controls 6 and 33 both
// start as on, but differ in whether that is announced.
const accessible_control controls[]{
    {0, 0, 0, state::no_state, "Shift", type::button, true},
    {0, 1, 0, state::no_state, "Undo", type::button, true},
    {0, 1, 1, state::no_state, "Redo", type::toggle_button, true},
    {0, 2, 0, state::no_state, "Quantize", type::button, true},
    {1, 3, 0, state::no_state, "Loop", type::async_toggle_button, true},
    {1, 6, 0, state::on, "Play", type::button, true},
    {4, 17, 0, state::no_state, "Softbutton 3", type::async_button, true},
    {6, 33, 0, state::on, "ERP 3 value", type::async_encoder, true},
    {5, 52, 0, state::no_state, "Screen", type::silent, true},
};

class Hub : public ::testing::Test {
protected:
    Hub()
    {
        // The hub is still disabled here, so this setup sends nothing. The key map leaves out
        // button_play although control 6 exists, which gives the tests a known control with an
        // unknown key.
        hub.set_zones({{0, "Control Zone", "Top left"}, {1, "Transport Zone", "Middle left"}});
        hub.set_controls(accessibility_control_model(controls));
        hub.set_key_map({{make_client_action_key(kind::button_undo), {1, 0}},
                         {make_client_action_key(kind::button_redo), {1, 1}},
                         {make_client_action_key(kind::button_loop), {3, 0}},
                         {make_client_action_key(kind::erp_event, 3), {33, 0}}});
    }
    // Enabled and connected, with the replay left out.
    void activate()
    {
        // Enabling must come first: a connection reported to a disabled hub is answered with a
        // disconnect.
        hub.set_enabled(true);
        hub.set_status({true});
        recorded.take();
    }

    vq::testing::log_capture log;
    testing::recording_sender recorded;
    // Declared before the hub, whose clock function reads it on demand, so adding to it moves the
    // hub's time.
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    accessibility_hub hub{recorded.function(), [this] { return now; }};
};

TEST_F(Hub, AConnectionWhileDisabledIsSentAwayAndNothingElseGoesOut)
{
    hub.set_status({false});
    EXPECT_THAT(recorded.take(), IsEmpty());

    // The hub answers with a disconnect and clears its own status, so it does not count as
    // connected afterwards.
    hub.set_status({true});
    EXPECT_THAT(recorded.take(), ElementsAre("disconnect"));
    EXPECT_FALSE(hub.status().connected);
    EXPECT_FALSE(hub.is_active());
    // A change while disabled stays in the model.
    hub.update_control_data(1, 0, "Undo note");
    EXPECT_THAT(recorded.take(), IsEmpty());
    EXPECT_TRUE(log.contains("debug: accessibility_hub::set_status: connected=(connected: true)"));
}

TEST_F(Hub, AConnectionWhileEnabledReplaysTheWholeDescriptionThenAHeldSpeechRequest)
{
    hub.set_enabled(true);
    hub.set_shift_pressed(true);
    // Not connected yet, so the request is held. It is sent after the replay, when the zones,
    // controls and layer it refers to have been described.
    hub.request_speech(1);
    EXPECT_THAT(recorded.take(), ElementsAre("connect"));

    hub.set_status({true});
    EXPECT_TRUE(hub.is_active());
    EXPECT_THAT(recorded.take(),
                ElementsAre("create_zone 0 Control Zone", "create_zone 1 Transport Zone", "set_control_data 0/0/0 Shift",
                            "set_control_state 0/0/0 NO_STATE", "set_control_data 0/1/0 Undo",
                            "set_control_state 0/1/0 NO_STATE", "set_control_data 0/1/1 Redo",
                            "set_control_state 0/1/1 NO_STATE", "set_control_data 0/2/0 Quantize",
                            "set_control_state 0/2/0 NO_STATE", "set_control_data 1/3/0 Loop",
                            "set_control_state 1/3/0 NO_STATE", "set_control_data 1/6/0 Play",
                            // A plain button's on is not announced; an encoder's is.
                            "set_control_state 1/6/0 NO_STATE", "set_control_data 4/17/0 Softbutton 3",
                            "set_control_state 4/17/0 NO_STATE", "set_control_data 6/33/0 ERP 3 value",
                            "set_control_state 6/33/0 ON", "set_control_data 5/52/0 Screen",
                            "set_control_state 5/52/0 NO_STATE", "switch_layer 1", "trigger_speech 0/1"));

    // The same status again changes nothing; the request was used up.
    hub.set_status({true});
    EXPECT_THAT(recorded.take(), IsEmpty());
}

TEST_F(Hub, TheSwitchConnectsAndDisconnectsAndChangesGoOutOnlyWhileEnabled)
{
    hub.set_enabled(false);
    EXPECT_THAT(recorded.take(), IsEmpty());
    activate();

    hub.update_control_data(make_client_action_key(kind::button_redo), "Redo all");
    hub.update_control_state(3, 0, state::on);
    // A change of type sends the state again, because the type decides which state is announced.
    // The state is on under both toggle types, so the same line appears twice.
    hub.update_control_type(3, 0, type::toggle_button);
    EXPECT_THAT(recorded.take(), ElementsAre("set_control_data 0/1/1 Redo all", "set_control_state 1/3/0 ON",
                                             "set_control_state 1/3/0 ON"));

    hub.set_enabled(false);
    EXPECT_THAT(recorded.take(), ElementsAre("disconnect"));
    EXPECT_FALSE(hub.status().connected);
    hub.update_control_data(1, 0, "Undo all");
    EXPECT_THAT(recorded.take(), IsEmpty());

    // Back on while the screen reader is away: asked to connect.
    hub.set_enabled(true);
    EXPECT_THAT(recorded.take(), ElementsAre("connect"));
}

TEST_F(Hub, TheShiftLayerFallsBackToTheNormalOneAndIsSentWhileEnabled)
{
    hub.set_shift_pressed(true);
    EXPECT_EQ(hub.layer(), 1);
    // With Shift held, control 1 answers with its Shift record, control 2 with its normal one, and
    // an unknown id with no type.
    EXPECT_EQ(hub.control_type(1), type::toggle_button);
    EXPECT_EQ(hub.control_type(2), type::button);
    EXPECT_EQ(hub.control_type(99), std::nullopt);
    EXPECT_THAT(recorded.take(), IsEmpty());

    activate();
    hub.set_shift_pressed(false);
    // The layer is already normal, so the second release sends nothing.
    hub.set_shift_pressed(false);
    EXPECT_THAT(recorded.take(), ElementsAre("switch_layer 0"));
}

TEST_F(Hub, APressIsSpokenAtOnceLaterOrNeverByTheControlsType)
{
    activate();
    hub.handle_button_event(1);   // button
    hub.handle_button_event(3);   // async toggle button
    hub.handle_button_event(17);  // async button
    // A second press while the first still waits does not queue another speech.
    hub.handle_button_event(17);
    hub.handle_button_event(52);  // silent
    hub.handle_button_event(99);
    EXPECT_THAT(recorded.take(), ElementsAre("trigger_speech 0/1"));
    EXPECT_TRUE(log.contains("warning: accessibility_hub::trigger_speech: Control id not found (99)"));

    // Each waiting press is spoken once its data arrive.
    hub.speak_control(17);
    hub.speak_control(3);
    now += 200ms;
    // Control 17's one wait was used up by its first speech, and 200 ms is past the respeak
    // window, so this call is silent.
    hub.speak_control(17);
    EXPECT_THAT(recorded.take(), ElementsAre("trigger_speech 4/17", "trigger_speech 1/3"));

    // A disabled async toggle is spoken at once.
    hub.update_control_state(3, 0, state::disabled);
    recorded.take();
    hub.handle_button_event(3);
    EXPECT_THAT(recorded.take(), ElementsAre("trigger_speech 1/3"));
}

TEST_F(Hub, AQuickChangeAfterASpeechIsSpokenAgainInsideTheWindowOnly)
{
    activate();
    hub.handle_button_event(33);
    hub.speak_control(33);
    now += 80ms;
    hub.speak_control(33);
    // The window is 100 ms long and counted from the first speech. This call comes at 99,999,999
    // ns and is still spoken; one nanosecond later, at exactly 100 ms, it is silent. The respeak
    // at 80 ms did not restart the window, or the last calls would be spoken too.
    now += 99'999'999ns - 80ms;
    hub.speak_control(33);
    now += 1ns;
    hub.speak_control(33);
    hub.speak_control(33);
    EXPECT_THAT(recorded.take(), ElementsAre("trigger_speech 6/33", "trigger_speech 6/33", "trigger_speech 6/33"));
}

TEST_F(Hub, ADisableOfAWaitingControlFollowsItsSpeechAndIsLiftedAroundARespeak)
{
    activate();
    hub.update_control_state(3, 0, state::on);
    hub.handle_button_event(3);
    // The layer comes first here and the control id second, the reverse of update_control_state.
    // Control 3 waits for its speech, so the disable is held back and the model still shows on;
    // the repeated call adds no second disable.
    hub.apply_control_state(0, 3, state::disabled);
    hub.apply_control_state(0, 3, state::disabled);
    EXPECT_EQ(hub.controls().find(3, 0)->state, state::on);
    recorded.take();

    hub.speak_control(3);
    EXPECT_THAT(recorded.take(), ElementsAre("trigger_speech 1/3", "set_control_state 1/3/0 DISABLED"));
    // Inside the window, the respeak first restores the on state, then speaks, then disables
    // again, so the screen reader does not speak the control as disabled.
    now += 50ms;
    hub.speak_control(3);
    EXPECT_THAT(recorded.take(), ElementsAre("set_control_state 1/3/0 ON", "trigger_speech 1/3",
                                             "set_control_state 1/3/0 DISABLED"));

    // Without a waiting press a disable is applied at once.
    hub.apply_control_state(0, 1, state::disabled);
    EXPECT_EQ(hub.controls().find(1, 0)->state, state::disabled);
}

TEST_F(Hub, AWaitingPressSurvivesChangesOfEveryControlAndItsDefaults)
{
    activate();
    hub.handle_button_event(3);
    // The changes touch the waiting control's own record and those around it; the pending press
    // must outlast them.
    for (const accessible_control& control : controls) {
        hub.update_control_data(control.control_id, control.layer, control.text + " changed");
    }
    hub.set_control_default(make_client_action_key(kind::button_undo), "Undo", state::off, type::button);
    // Loop's text was just changed by an update, so the button type in this default does not reach
    // the control and it remains an async toggle.
    hub.set_control_default(make_client_action_key(kind::button_loop), "Loop", state::off, type::button);
    recorded.take();

    hub.speak_control(3);
    EXPECT_THAT(recorded.take(), ElementsAre("trigger_speech 1/3"));
}

TEST_F(Hub, SpeechRequestsWaitForTheScreenReaderUnlessCancelled)
{
    hub.request_speech(1);
    // Cancelling names a control: this call leaves the request for control 1 alone, and the next
    // one removes it. The replay therefore ends with the layer and no speech.
    hub.cancel_speech_request(2);
    hub.cancel_speech_request(1);
    hub.set_enabled(true);
    hub.set_status({true});
    EXPECT_EQ(recorded.take().back(), "switch_layer 0");

    hub.request_speech(1);
    EXPECT_THAT(recorded.take(), ElementsAre("trigger_speech 0/1"));
}

TEST_F(Hub, KeysNameControlsAndUnknownKeysChangeNothing)
{
    EXPECT_EQ(hub.control_id_for_key(make_client_action_key(kind::erp_event, 3)), (control_address{33, 0}));
    EXPECT_EQ(hub.control_id_for_key(make_client_action_key(kind::erp_event, 4)), std::nullopt);

    activate();
    hub.update_control_data(make_client_action_key(kind::button_play), "Play");
    hub.set_control_default(make_client_action_key(kind::erp_event, 9), "Nine", state::off, type::button);
    EXPECT_THAT(recorded.take(), IsEmpty());
    EXPECT_TRUE(log.contains("warning: Could not find client_action_key to set control default: "
                             "client_action_key(action_type: erp_event, index: 9)"));

    // A default reaches the screen reader while the control shows its default.
    hub.set_control_default(make_client_action_key(kind::button_undo), "Undo take", state::off, type::button);
    // The control already shows this default, but a reset sends the text regardless, hence two
    // equal lines.
    hub.reset_control_to_default(1, 0);
    EXPECT_THAT(recorded.take(), ElementsAre("set_control_data 0/1/0 Undo take", "set_control_data 0/1/0 Undo take"));
}

// Set up from anywhere; once its owner is recorded, a call from elsewhere is
// logged, named by the operation, and handled all the same.
TEST_F(Hub, CallsFromAnotherThreadThanTheRecordedOwnerAreLoggedAndStillHandled)
{
    // Counts the thread warnings logged so far; the lines are read anew at each call, so the
    // counts below add up.
    const auto off_thread_calls = [this] {
        const auto lines = log.lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("critical: soft_assert_thread: for vq::odr::renderer::event_thread at ");
        });
    };
    EXPECT_EQ(hub.owning_thread(), std::thread::id{});
    // No owner is recorded yet, so a call from another thread passes without a log line.
    std::thread([this] { hub.set_enabled(true); }).join();
    EXPECT_EQ(off_thread_calls(), 0);

    std::thread::id owner;
    std::thread([this, &owner] {
        // The short-lived thread becomes the owner, which makes the test's own thread the foreign
        // one for the update below.
        hub.record_owning_thread();
        owner = std::this_thread::get_id();
        hub.set_status({true});
    }).join();
    EXPECT_EQ(hub.owning_thread(), owner);
    EXPECT_EQ(off_thread_calls(), 0);
    EXPECT_TRUE(hub.is_active());

    recorded.take();
    hub.update_control_data(1, 0, "Undo note");
    EXPECT_THAT(recorded.take(), ElementsAre("set_control_data 0/1/0 Undo note"));
    ASSERT_EQ(off_thread_calls(), 1);
    EXPECT_TRUE(log.contains("accessibility_hub.cpp:")) << "the place of the call";
    EXPECT_TRUE(log.contains("update_control_data")) << "the operation called";
}

TEST(AccessibilitySettingsObserver, SwitchesTheHubWithTheRecordsFlag)
{
    testing::recording_sender recorded;
    const auto hub = std::make_shared<accessibility_hub>(recorded.function());
    odr::pmx::settings::settings_model settings(odr::pmx::settings::make_default_settings_model_data());
    settings.add_observer(std::make_shared<accessibility_settings_observer>(hub));

    settings.data().accessibility_enabled = true;
    settings.notify_accessibility_changed();
    EXPECT_TRUE(hub->is_enabled());
    // The flag is still true at this notice, so no second connect may appear among the lines.
    settings.notify_brightness_changed();
    settings.data().accessibility_enabled = false;
    settings.notify_model_changed();
    EXPECT_FALSE(hub->is_enabled());
    // No connection was ever reported to this hub, yet switching it off still sends a disconnect.
    EXPECT_THAT(recorded.take(), ElementsAre("connect", "disconnect"));
}

}  // namespace
}  // namespace vq::odr::renderer
