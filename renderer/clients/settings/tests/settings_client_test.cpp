/*
 * Drives a real settings client with client actions and checks the tab, the settings, the screen's
 * model and the device actions it sends. The fixture replaces the display controller, the LED
 * delegate, the reset and the reboot with recorders, so nothing is erased or restarted. Screen
 * changes run at once, which lets a test read the page model straight after an action. Results are
 * mostly compared as ordered lists of strings, so an extra or missing notification fails a test as
 * surely as a wrong value.
 */
#include "clients/settings/settings_client.hpp"

#include "base/testing/log_capture.hpp"
#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/global_state/global_state_model.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"
#include "qml/screen/device_display_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace actions = client_actions;

// Runs the jobs on the calling thread instead of posting them, so a change is in the model when
// the action returns.
class display_controller final : public AbstractDeviceDisplayController {
public:
    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override { change(model); }
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override { use(model); }

    DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "SN-7"), nullptr};
};

// Counts the LED refreshes and records the ring switches in order.
class settings_delegate final : public abstract_settings_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    // Shift is never held, so button 6 of the General tab has no effect in these tests.
    bool shift_held() const override { return false; }
    void set_ring_active(bool active) override { rings.push_back(active); }

    int refreshes = 0;
    std::vector<bool> rings;
};

// Hands the client its delegate and keeps a view of what was passed and made, so the tests can
// look at both.
class factory final : public testing::stub_delegate_factory {
public:
    std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return leds; }
    std::shared_ptr<pmx::global_state_model> global_state() const override { return state; }
    std::unique_ptr<abstract_settings_device_specific_delegate> create_settings_delegate(
        std::shared_ptr<const settings_model>, std::shared_ptr<const settings_page_view_state_model> view,
        std::shared_ptr<const text_input_model>) override
    {
        seen_view = std::move(view);
        auto made = std::make_unique<settings_delegate>();
        // Taken before the return moves the ownership to the caller. The pointer does not own, so
        // it may be used only while the client keeps the delegate.
        delegate = made.get();
        return made;
    }

    std::shared_ptr<testing::recording_led_controller> leds = std::make_shared<testing::recording_led_controller>();
    std::shared_ptr<pmx::global_state_model> state = std::make_shared<pmx::global_state_model>();
    std::shared_ptr<const settings_page_view_state_model> seen_view;
    settings_delegate* delegate = nullptr;
};

// Writes down each notification as text, with the new value where a test needs it. A setting
// changed directly through data() leaves no entry, since only the notify calls reach an observer.
class settings_observer final : public odr::pmx::settings::settings_model::observer {
public:
    void model_changed(const odr::pmx::settings::settings_model_data&) override { calls.emplace_back("model"); }
    void brightness_changed(const odr::pmx::settings::settings_model_data&) override
    {
        calls.emplace_back("brightness");
    }
    void global_led_color_changed(const odr::pmx::settings::settings_model_data& data) override
    {
        calls.push_back(fmt::format("colour {}", data.global_led_color.view()));
    }
    void velocity_curve_changed(const odr::pmx::settings::settings_model_data& data) override
    {
        calls.push_back(fmt::format("velocity {}", static_cast<int>(data.velocity_curve)));
    }
    void aftertouch_mode_changed(const odr::pmx::settings::settings_model_data& data) override
    {
        calls.push_back(fmt::format("aftertouch {}", static_cast<int>(data.aftertouch_mode)));
    }
    void aftertouch_configuration_changed(const odr::pmx::settings::settings_model_data&) override
    {
        calls.emplace_back("aftertouch configuration");
    }
    void usb_midi_2_changed(const odr::pmx::settings::settings_model_data& data) override
    {
        calls.push_back(fmt::format("midi 2 {}", data.usb_midi_2_enabled));
    }
    std::vector<std::string> calls;
};

// The members the client is built from are declared before it, because members are initialised in
// the order of declaration. log comes after the client, which is fine since the callback that
// fills it is set in the constructor's body, when the members all exist.
class SettingsClient : public ::testing::Test {
protected:
    SettingsClient()
    {
        // Added after the client was built, so calls holds only what the test itself causes.
        settings->add_observer(observer);
        client.set_action_callback([this](const device_action& action) { log.push_back(fmt::format("{}", action)); });
    }

    // A full press and release, as the focused client gets them. Tests that need just one half
    // send the action themselves.
    void press(std::uint8_t button)
    {
        client.handle_client_action(actions::display_button{true, button}, true);
        client.handle_client_action(actions::display_button{false, button}, true);
    }
    settings_tab tab() const { return client.view_state().tab; }
    // The tab as the screen's model has it, which shows that the change was passed on and not just
    // stored in the client.
    int shown_tab() const { return display->model.settings()->tab(); }

    testing::qt_application app;
    std::shared_ptr<display_controller> display = std::make_shared<display_controller>();
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>(odr::pmx::settings::make_default_settings_model_data());
    std::shared_ptr<settings_observer> observer = std::make_shared<settings_observer>();
    std::shared_ptr<models::fluxplay_engine_model> engines = std::make_shared<models::fluxplay_engine_model>();
    factory delegates;
    int resets = 0;
    int reboots = 0;
    // Read when the reboot function runs, so a test can change it after the client was built.
    bool reboot_works = true;
    std::shared_ptr<pmx::joycoder_text_keyboard_model> keyboard = std::make_shared<pmx::joycoder_text_keyboard_model>();
    // The two functions stand in for the factory reset and the reboot. The reset reports success,
    // so the General tab does not fall back to the default settings.
    settings_client client{display, settings, engines, keyboard,
                           std::make_shared<joycoder_text_keyboard_controller>(keyboard), delegates,
                           [this] {
                               ++resets;
                               return true;
                           },
                           [this] {
                               ++reboots;
                               return reboot_works;
                           }};
    std::vector<std::string> log;
};

TEST_F(SettingsClient, ScreenButtonsOneAndTwoWalkTheTabsOnPressOnlyAndStopAtBothEnds)
{
    EXPECT_EQ(client.name().value().view(), "settings");
    // The delegate's view state is the client's own object and not a copy, so the delegate sees a
    // changed tab or dialog without being handed it.
    EXPECT_EQ(delegates.seen_view.get(), &client.view_state());
    const int before = delegates.delegate->refreshes;
    press(1);  // already the first tab
    EXPECT_EQ(tab(), settings_tab::hardware);
    EXPECT_EQ(delegates.delegate->refreshes, before + 2);  // press and release both refresh

    // Five presses lead from the first tab, 0, to the last, 5; the other two must stay there.
    for (int i = 0; i < 7; ++i) {
        press(2);
    }
    EXPECT_EQ(tab(), settings_tab::license);
    EXPECT_EQ(shown_tab(), static_cast<int>(settings_tab::license));
    // A release alone must not move the tab, or a single push of the button would move it twice.
    client.handle_client_action(actions::display_button{false, 1}, true);
    EXPECT_EQ(tab(), settings_tab::license);
    press(1);
    EXPECT_EQ(tab(), settings_tab::usage_data);
    // Usage data is tab 4, and with no dialog open the higher bytes are zero.
    EXPECT_EQ(display->model.settings()->viewState(), 4U);
    // Moving between tabs sends no device action: neither page nor focus changes.
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(SettingsClient, ActionsReachOnlyTheFocusedClientAndTheSettingsButtonLeaves)
{
    press(2);
    // Sent without the focus, so the tab stays where the press before put it.
    client.handle_client_action(actions::display_button{true, 2}, false);
    EXPECT_EQ(tab(), settings_tab::keybed);
    // Neither a release nor a press without the focus may leave the page; only the focused press
    // below does.
    client.handle_client_action(actions::button_settings{false}, true);
    client.handle_client_action(actions::button_settings{true}, false);
    EXPECT_THAT(log, IsEmpty());
    client.handle_client_action(actions::button_settings{true}, true);
    EXPECT_THAT(log, ElementsAre("release_focus settings"));

    client.focus_acquired();
    EXPECT_EQ(log.back(), "set_page settings");
    EXPECT_EQ(tab(), settings_tab::keybed);  // the tab survives the focus
}

// What an entry typed, committed.
class name_entry final : public text_input_handler {
public:
    // Accepts whatever is typed and starts empty, so the committed text is exactly what the test
    // entered.
    text_input_validation validate(std::string_view /*text*/) const override { return text_input_validation::accept(); }
    std::string initial_text(std::string_view /*current*/) const override { return {}; }
    std::string title() const override { return "Name"; }
    void commit(std::string text) override { committed.push_back(std::move(text)); }

    std::vector<std::string> committed;
};

TEST_F(SettingsClient, ARunningEntryTakesTheKeyboardAndItsButtonsFirstAndEndsWithTheFocus)
{
    client.focus_acquired();
    EXPECT_THAT(log, ElementsAre("set_odr_model text_input", "set_page settings"));
    log.clear();
    const auto entry = std::make_shared<name_entry>();
    client.text_input().begin(entry);
    EXPECT_THAT(log, ElementsAre("set_page text_input"));

    // The joycoder moves on the keyboard and types; screen button 1 is a
    // space there, not the previous tab; 2 erases.
    press(2);
    // The press of button 2 above found no text to erase. One move to the right goes from A to B,
    // and the push types B.
    client.handle_client_action(actions::joycoder_right_event{true}, true);
    client.handle_client_action(actions::joycoder_right_event{false}, true);
    client.handle_client_action(actions::joycoder_push_event{true}, true);
    // One encoder step back returns to A, which is typed next.
    client.handle_client_action(actions::joycoder_encoder_event{-1}, true);
    client.handle_client_action(actions::joycoder_push_event{true}, true);
    // Adds the space; the push after it types A again, which completes "BA A".
    press(1);
    client.handle_client_action(actions::joycoder_push_event{true}, true);
    EXPECT_EQ(client.text_input().text(), "BA A");
    // Buttons 1 and 2 were both used during the entry, yet the tab has not moved.
    EXPECT_EQ(tab(), settings_tab::hardware);
    // An action of neither goes to the page as before.
    client.handle_client_action(actions::button_settings{true}, true);
    EXPECT_EQ(log.back(), "release_focus settings");
    // Button 8 commits the entry and brings the settings page back; from then on button 2 moves
    // between the tabs again.
    press(8);
    EXPECT_THAT(entry->committed, ElementsAre("BA A"));
    EXPECT_EQ(log.back(), "set_page settings");
    press(2);
    EXPECT_EQ(tab(), settings_tab::keybed);

    // Leaving the page withdraws the model and ends an entry without saving.
    client.text_input().begin(entry);
    // Drops what beginning the entry sent, so that the list holds only what losing the focus
    // sends.
    log.clear();
    client.focus_released();
    EXPECT_THAT(log, ElementsAre("set_odr_model text_input", "set_page settings"));
    EXPECT_FALSE(client.text_input().is_active());
    // Still the one text from before: the second entry was ended, not committed.
    EXPECT_THAT(entry->committed, ElementsAre("BA A"));
    // With no entry left to end, a second release sends the model action again but no page.
    client.focus_released();
    EXPECT_THAT(log, ElementsAre("set_odr_model text_input", "set_page settings", "set_odr_model text_input"));
}

TEST_F(SettingsClient, TheTabShownTakesTheOtherActions)
{
    // Set explicitly, so that the value read further down can only come from the encoder.
    settings->data().usage_data_tracking_enabled = false;
    // Four presses lead from the hardware tab, 0, to usage data, 4.
    for (int i = 0; i < 4; ++i) {
        press(2);
    }
    ASSERT_EQ(tab(), settings_tab::usage_data);
    // The touch loads 0 from the setting that is off; the turn of 0.1 is one coarse step to 1,
    // which switches it on.
    client.handle_client_action(actions::erp_touch_event{1, true}, true);
    client.handle_client_action(actions::erp_event{1, 0.1F}, true);
    EXPECT_TRUE(settings->get_data().usage_data_tracking_enabled);

    // The Access MIDI Template tab has no handler: its encoders do nothing.
    press(1);
    press(1);
    ASSERT_EQ(tab(), settings_tab::access_midi_template);
    // Far enough to switch the tracking off if the action still reached the usage data tab.
    client.handle_client_action(actions::erp_event{1, -0.5F}, true);
    press(2);
    press(2);
    client.handle_client_action(actions::erp_touch_event{1, true}, true);
    EXPECT_TRUE(settings->get_data().usage_data_tracking_enabled);

    // General: "Reset" asks first, the second press resets.
    press(1);
    ASSERT_EQ(tab(), settings_tab::general);
    press(8);
    EXPECT_TRUE(client.view_state().reset_dialog_open);
    // The tab, 3, in byte 0 and the reset dialog in byte 2.
    EXPECT_EQ(display->model.settings()->viewState(), 3U | 1U << 16U);
    press(8);
    // Two presses but a single reset, as the first one only opened the dialog.
    EXPECT_EQ(resets, 1);
}

TEST_F(SettingsClient, KindsNoTabTakesAreLoggedAsUnhandled)
{
    // Three presses lead to the General tab.
    for (int i = 0; i < 3; ++i) {
        press(2);
    }
    vq::testing::log_capture captured;
    // The General tab has no use for these two, but the base class gives every tab an empty
    // handler for them, so they count as taken and log nothing.
    client.handle_client_action(actions::joycoder_left_event{true}, true);
    client.handle_client_action(actions::button_midi{true}, true);
    EXPECT_THAT(captured.lines(), IsEmpty());
    // A kind that no tab handler has a method for, so the client reports it.
    client.handle_client_action(actions::button_play{true}, true);
    EXPECT_THAT(captured.lines(), ElementsAre("error: Unhandled action: pressed: \"true\""));
}

TEST_F(SettingsClient, TheJoycodersSecondaryFocusOnceAndOnlyForItsDomain)
{
    const vq::symbol joycoder("joycoder");
    // Another domain's focus is refused.
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_acquired{vq::symbol("midi")}));
    // A release without an earlier acquisition is refused as well, even for the right domain.
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_released{joycoder}));
    EXPECT_TRUE(client.handle_unfocused_action(actions::focus_events_secondary_focus_acquired{joycoder}));
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_acquired{joycoder}));
    EXPECT_TRUE(client.handle_unfocused_action(actions::focus_events_secondary_focus_released{joycoder}));
    // The refused calls did not reach the delegate: the ring was switched just once on and once
    // off.
    EXPECT_THAT(delegates.delegate->rings, ElementsAre(true, false));
    EXPECT_FALSE(client.handle_unfocused_action(actions::button_tempo{true}));
}

TEST_F(SettingsClient, HardwareEncodersSetTheirSettingFromWhereTouchingLoadedThem)
{
    // Loads index 99, one step below the top of the range at 100.
    settings->data().led_brightness = 0.99F;
    client.handle_client_action(actions::erp_touch_event{1, true}, true);
    client.handle_client_action(actions::erp_event{1, 0.05F}, true);  // two steps, the second lost
    EXPECT_FLOAT_EQ(settings->get_data().led_brightness, 1.0F);
    client.handle_client_action(actions::erp_event{1, 0.05F}, true);  // at the top: nothing
    client.handle_client_action(actions::erp_touch_event{7, true}, true);
    // A small turn down is one step, and index 49 is stored as 0.49.
    client.handle_client_action(actions::erp_event{7, -0.02F}, true);
    EXPECT_FLOAT_EQ(settings->get_data().display_brightness, 0.49F);

    // White and Black are not on the encoder's walk: the next step is Red.
    for (const char* colour : {"White", "Black"}) {
        settings->data().global_led_color = vq::symbol(colour);
        client.handle_client_action(actions::erp_touch_event{3, true}, true);
        client.handle_client_action(actions::erp_event{3, 0.1F}, true);
    }
    settings->data().global_led_color = vq::symbol("Fuchsia");
    client.handle_client_action(actions::erp_touch_event{3, true}, true);
    client.handle_client_action(actions::erp_event{3, 0.1F}, true);  // the last colour stays
    // One step back from the last colour, index 16, gives Magenta at 15.
    client.handle_client_action(actions::erp_event{3, -0.1F}, true);

    settings->data().keyglow_enabled = true;
    client.handle_client_action(actions::erp_touch_event{5, true}, true);
    // The touch loaded 1 for a key glow that is on, so one step down reaches 0 and switches it
    // off.
    client.handle_client_action(actions::erp_event{5, -0.1F}, true);
    EXPECT_FALSE(settings->get_data().keyglow_enabled);
    // This tab gives encoder 2 no meaning, so it must add nothing to the calls.
    client.handle_client_action(actions::erp_event{2, 0.5F}, true);
    // The first brightness entry comes from the LEDs and the second from the display. The turns
    // that met the end of a range are missing, as they change nothing.
    EXPECT_THAT(observer->calls, ElementsAre("brightness", "brightness", "colour Red", "colour Red", "colour Magenta",
                                             "model"));
}

TEST_F(SettingsClient, HardwareButtonsNeedTheirConditions)
{
    // Counted from here, so that refreshes made while the client was set up do not matter.
    const int refreshes = delegates.delegate->refreshes;
    press(3);  // without experimental features
    EXPECT_FALSE(engines->data().midi_configuration.send_midi_clock);
    EXPECT_EQ(delegates.delegate->refreshes, refreshes + 1);  // the release only
    // Set in the engine's MIDI configuration, which is where the clock button looks.
    engines->data().midi_configuration.experimental_features_enabled = true;
    press(3);
    EXPECT_TRUE(engines->data().midi_configuration.send_midi_clock);

    press(5);  // no computer
    delegates.state->set_host_connected(true);
    // The first press stores the dual port and notifies; the second finds it stored already and
    // does not.
    press(5);
    press(5);
    EXPECT_EQ(settings->get_data().midi_output_port, odr::pmx::settings::midi_output_port::dual);
    press(4);
    EXPECT_EQ(settings->get_data().midi_output_port, odr::pmx::settings::midi_output_port::usb_priority);
    // One entry for dual and one for USB. The clock switch is absent because it notifies the
    // engine model and not the settings.
    EXPECT_THAT(observer->calls, ElementsAre("model", "model"));
}

TEST_F(SettingsClient, TheMidiVersionDialogHoldsTheFocusUntilCancelledOrRebooted)
{
    press(7);  // MIDI 1.0 runs already
    EXPECT_FALSE(client.view_state().restart_dialog_open);
    press(8);
    EXPECT_TRUE(client.view_state().restart_dialog_open);
    // The hardware tab is 0, so only the bit of the reboot dialog is left.
    EXPECT_EQ(display->model.settings()->viewState(), 1U << 8U);
    EXPECT_FALSE(client.can_release_focus());
    // Set to a known value in mid-range, so a turn that got past the open dialog would show.
    settings->data().led_brightness = 0.5F;
    client.handle_client_action(actions::erp_touch_event{1, true}, true);
    client.handle_client_action(actions::erp_event{1, 0.5F}, true);
    EXPECT_FLOAT_EQ(settings->get_data().led_brightness, 0.5F);

    press(7);  // cancel: the running version is stored again
    EXPECT_FALSE(client.view_state().restart_dialog_open);
    EXPECT_TRUE(client.can_release_focus());
    EXPECT_FALSE(settings->get_data().usb_midi_2_enabled);

    press(8);
    // Changed once the dialog is open, so only the confirming press meets the failure.
    reboot_works = false;
    vq::testing::log_capture captured;
    press(8);  // reboot now: it fails, the dialog closes and MIDI 2.0 stays chosen
    // Neither the cancelled dialog nor the press that opened the second one rebooted.
    EXPECT_EQ(reboots, 1);
    EXPECT_FALSE(client.view_state().restart_dialog_open);
    EXPECT_TRUE(settings->get_data().usb_midi_2_enabled);
    EXPECT_TRUE(captured.contains("error: Settings: the reboot"));
    // Choose, cancel, choose again. The failed reboot adds no entry, since it leaves the stored
    // version alone.
    EXPECT_THAT(observer->calls, ElementsAre("midi 2 true", "midi 2 false", "midi 2 true"));
}

TEST_F(SettingsClient, KeybedValuesThatNameNoEnumeratorStoreNothingAndAftertouchOffIgnoresItsEncoders)
{
    press(2);
    ASSERT_EQ(tab(), settings_tab::keybed);
    // "fixed" lies past the encoder's range: one step either way is hard3.
    settings->data().velocity_curve = odr::pmx::settings::velocity_curve::fixed;
    client.handle_client_action(actions::erp_touch_event{1, true}, true);
    // One step down from "fixed" lands on 6, the top of the encoder's range, and that is stored.
    client.handle_client_action(actions::erp_event{1, -0.1F}, true);
    // Past poly key pressure lies no mode; one step back stores it again.
    client.handle_client_action(actions::erp_touch_event{3, true}, true);
    // Reaches index 3, which stores nothing; the step back gives 2 and stores poly key pressure.
    client.handle_client_action(actions::erp_event{3, 0.1F}, true);
    client.handle_client_action(actions::erp_event{3, -0.1F}, true);
    EXPECT_THAT(observer->calls, ElementsAre("velocity 6", "aftertouch 2"));
    observer->calls.clear();

    // Sensitivity in 255ths comes back to the same value.
    settings->data().aftertouch_configuration.sensitivity = 100.0F / 255.0F;
    // Loads index 100. One step up and one back pass 101 and return to 100, with a notification
    // for each.
    client.handle_client_action(actions::erp_touch_event{6, true}, true);
    client.handle_client_action(actions::erp_event{6, 0.025F}, true);
    client.handle_client_action(actions::erp_event{6, -0.025F}, true);
    EXPECT_FLOAT_EQ(settings->get_data().aftertouch_configuration.sensitivity, 100.0F / 255.0F);
    client.handle_client_action(actions::erp_touch_event{8, true}, true);
    // Two fine steps in one event take the delay from 0 to 2 ms and notify once.
    client.handle_client_action(actions::erp_event{8, 0.05F}, true);
    EXPECT_EQ(settings->get_data().aftertouch_configuration.delay, std::chrono::milliseconds(2));

    settings->data().aftertouch_mode = odr::midi_mappings::aftertouch_mode::off;
    // Large enough to be many steps, so an encoder that still worked would change its value and
    // notify.
    client.handle_client_action(actions::erp_event{5, 0.5F}, true);
    client.handle_client_action(actions::erp_event{7, 0.5F}, true);
    EXPECT_FLOAT_EQ(settings->get_data().aftertouch_configuration.threshold, 0.0F);
    // Two entries from the sensitivity and one from the delay; the turns with aftertouch off added
    // none.
    EXPECT_THAT(observer->calls, ElementsAre("aftertouch configuration", "aftertouch configuration",
                                             "aftertouch configuration"));
}

}  // namespace
}  // namespace vq::odr::renderer
