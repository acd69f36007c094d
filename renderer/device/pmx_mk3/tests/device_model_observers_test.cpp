/*
 * Checks what the device's observers do when the settings, the USB and control-target flags, the
 * play assist or a host model change. The engine routing is tested twice, as a plain function and
 * through recomputeEngineMode, whose result appears as log lines and as a call of the output
 * callback. The settings observer is called directly, one slot at a time, while the play-assist
 * and teardown tests go through pages and published models. Settings data is changed in place
 * first, and a separate call then makes the device read it.
 */
#include "device/pmx_mk3/engine_routing.hpp"
#include "device/pmx_mk3/tests/device_fixture.hpp"
#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <gmock/gmock.h>

#include <optional>
#include <utility>
#include <string>

namespace vq::odr::renderer::pmx_mk3::testing {
namespace {

namespace device_actions = actions::device_actions;
using midi_mappings::midi_output_preference;
using mode = abstract_fluxplay_engine_model::engine_mode;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The first four members are the input, the last two the result. Host mode needs a USB host, and
// even with one, din_priority without a control target gives standalone. The hook is on when a USB
// host is there and the output is dual, whether by the preference or, where there is none, by the
// port.
struct routing_row {
    bool control_target;
    // A preference overrides the port: dual turns the hook on although port_dual is false, and
    // usb_priority leaves it off although port_dual is true.
    std::optional<midi_output_preference> preference;
    bool usb_host;
    bool port_dual;
    mode expected_mode;
    // The value handed to the output callback, which the fixture collects in engineOutput.
    bool expected_hook;
};

// Every row of the truth table, "any" spelled out.
const routing_row routing_rows[] = {
    {true, std::nullopt, true, true, mode::host, true},
    {true, midi_output_preference::din_priority, true, false, mode::host, false},
    {true, midi_output_preference::dual, false, true, mode::standalone, false},
    {false, midi_output_preference::din_priority, true, true, mode::standalone, false},
    {false, midi_output_preference::din_priority, false, true, mode::standalone, false},
    {false, midi_output_preference::usb_priority, false, true, mode::standalone, false},
    {false, midi_output_preference::dual, true, false, mode::host, true},
    {false, midi_output_preference::usb_priority, true, true, mode::host, false},
    {false, std::nullopt, false, true, mode::standalone, false},
    {false, std::nullopt, true, true, mode::host, true},
    {false, std::nullopt, true, false, mode::host, false},
};

class DeviceModelObservers : public DeviceFixture {};

TEST_F(DeviceModelObservers, TheEngineModeAndTheHookFollowTheTruthTableWithOneNotificationEach)
{
    for (const auto& row : routing_rows) {
        // In the failure text -1 stands for a row without a preference.
        SCOPED_TRACE(fmt::format("H {} T {} S {} P {}", row.control_target,
                                 row.preference ? static_cast<int>(*row.preference) : -1, row.usb_host, row.port_dual));
        EXPECT_EQ(route_engine_output(row.port_dual, row.control_target, row.usb_host, row.preference),
                  (engine_routing{row.expected_mode, row.expected_hook}));

        // These writes go straight into the data; recomputeEngineMode below is what makes the
        // device use them.
        auto& data = settings->data();
        data.midi_output_port = row.port_dual ? odr::pmx::settings::midi_output_port::dual
                                              : odr::pmx::settings::midi_output_port::usb_priority;
        data.get_active_midi_template().midi_output_preference = row.preference;
        device->set_control_target_present(row.control_target);
        device->set_usb_host_connected(row.usb_host);
        // The two setters recompute by themselves when a flag changes. Their lines are dropped
        // here, so that exactly one recompute is measured.
        log.clear();
        engineOutput.clear();
        device->recomputeEngineMode();
        EXPECT_THAT(log, ElementsAre(fmt::format("engine: mode {}", static_cast<int>(row.expected_mode)),
                                     "engine: notify", "key glow: engine model"));
        // The callback is called once for a recompute even when the value is the same as in the
        // row before.
        EXPECT_THAT(engineOutput, ElementsAre(row.expected_hook));
    }
}

TEST_F(DeviceModelObservers, TheFlagsRecomputeOnlyWhenTheyChange)
{
    // Both flags start out false, so the five calls hold three changes and the two repeats add no
    // output. Without a dual output the hook stays false throughout. With the USB host gone the
    // mode ends as standalone, although the control target is still present.
    device->set_usb_host_connected(true);
    device->set_usb_host_connected(true);
    device->set_control_target_present(true);
    device->set_control_target_present(true);
    device->set_usb_host_connected(false);
    EXPECT_THAT(engineOutput, ElementsAre(false, false, false));
    EXPECT_EQ(engineModel->mode(), mode::standalone);
}

TEST_F(DeviceModelObservers, EachSettingsNotificationHasItsOwnReaction)
{
    using odr::pmx::settings::settings_model;
    const std::string template_line = "key glow: template " + settings->get_data().active_midi_template;
    // The recording controller logs each screen change with the page shown.
    const std::string screen = "page 0";
    // The engine recompute makes up three of these lines. The two screen lines are the
    // accessibility and the Speak Preset change, which their own slots below log one at a time.
    const std::vector<std::string> full{"key glow: colour Blue", template_line, "engine: mode 3", "engine: notify",
                                        "key glow: engine model", screen, screen};
    std::vector<std::string> full_then_engine = full;
    // A change of the active template recomputes the engine once more after the full reaction, so
    // the three engine lines appear twice.
    full_then_engine.insert(full_then_engine.end(), {"engine: mode 3", "engine: notify", "key glow: engine model"});
    const std::vector<std::string> engine_only{"engine: mode 3", "engine: notify", "key glow: engine model"};
    const std::vector<std::string> nothing;

    // Made for this test and not attached to the settings, so the expected lines come from the
    // slot that is called directly.
    SettingsObserver observer(keyglow, *device);
    const auto& data = settings->get_data();
    struct slot_reaction {
        const char* name;
        // Points into the observer interface. The call through it is virtual and reaches
        // SettingsObserver's override.
        void (settings_model::observer::*notification)(const odr::pmx::settings::settings_model_data&);
        std::vector<std::string> expected;
    };
    const slot_reaction reactions[] = {
        {"model changed", &settings_model::observer::model_changed, full},
        {"brightness", &settings_model::observer::brightness_changed, nothing},
        {"LED colour", &settings_model::observer::global_led_color_changed, {"key glow: colour Blue"}},
        {"slot 5", &settings_model::observer::unassigned_notification, nothing},
        {"templates", &settings_model::observer::midi_templates_changed, full},
        {"active template", &settings_model::observer::active_midi_template_changed, full_then_engine},
        {"velocity curve", &settings_model::observer::velocity_curve_changed, nothing},
        {"aftertouch mode", &settings_model::observer::aftertouch_mode_changed, nothing},
        {"usage data", &settings_model::observer::usage_data_tracking_changed, nothing},
        {"accessibility", &settings_model::observer::accessibility_changed, {screen}},
        {"aftertouch configuration", &settings_model::observer::aftertouch_configuration_changed, nothing},
        {"USB MIDI 2.0", &settings_model::observer::usb_midi_2_changed, nothing},
        {"MIDI output routing", &settings_model::observer::midi_output_routing_changed, engine_only},
        {"speak preset", &settings_model::observer::speak_browser_preset_changed, {screen}},
    };
    for (const auto& [name, notification, expected] : reactions) {
        SCOPED_TRACE(name);
        log.clear();
        (observer.*notification)(data);
        EXPECT_THAT(log, ElementsAreArray(expected));
    }
}

// The browser page of an instance: Speak Preset is there while the
// accessibility is on, and while it is checked the screen reader reads the
// page's text.
TEST_F(DeviceModelObservers, TheAccessibilityAndSpeakPresetSettingsReachTheBrowserPage)
{
    SettingsObserver observer(keyglow, *device);
    BrowserModel* browser = nullptr;
    // The pointer is used after the callback has returned, so the test relies on displayController
    // keeping its model.
    displayController->withDeviceModel([&browser](DeviceDisplayModel& model) { browser = model.browserModel(); });
    constexpr int speak_preset_button = 3;
    SingleScreenButton& speak = *browser->shiftRow()->button(speak_preset_button);
    const auto& screen = *qobject_cast<ScreenViewModel*>(browser->screenModel());
    auto& data = settings->data();
    // On goes first, so the second round has a visible and checked button to take back.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Written before the slot is called, because the observer takes the new value from the
        // data it is given.
        data.accessibility_enabled = on;
        observer.accessibility_changed(data);
        EXPECT_EQ(speak.visible(), on);
        data.speak_browser_preset = on;
        observer.speak_browser_preset_changed(data);
        EXPECT_EQ(speak.checked(), on);
        // The bypass is the reverse of the setting: with Speak Preset on, the screen's text is
        // read out and the bypass is false.
        EXPECT_EQ(screen.bypassScreenTextReadout(), !on);
    }
}

TEST_F(DeviceModelObservers, TheScreenHearsWhoseEnginesPlayAndTheHostModelIsAttachedOnce)
{
    auto host = std::make_shared<models::fluxplay_model>();
    // The play assist is filled before the page is shown, because the switch attaches its observer
    // and notifies it at once.
    playAssist->play.host_model = host;
    playAssist->play.active_focus = models::play_assist_focus::external;
    device->handle_action(device_actions::set_page{vq::symbol("fluxplay")});
    const auto* fluxplay = dynamic_cast<const recording_display_observer*>(display.fluxplay.get());
    EXPECT_EQ(fluxplay->last_fluxplay_model, host.get());
    const auto shown = [this] {
        // The first member tells whether the external engine is available, the second whether the
        // on-board one is selected.
        std::pair<bool, bool> availableAndOnBoard;
        displayController->withDeviceModel([&](DeviceDisplayModel& model) {
            availableAndOnBoard = {model.fluxplayModel()->externalAvailable(), model.fluxplayModel()->onBoardSelected()};
        });
        return availableAndOnBoard;
    };
    EXPECT_EQ(shown(), std::pair(true, false));

    // Each notification is posted to the screen (the recording controller
    // logs the page of every change); the model is attached once.
    log.clear();
    playAssist->notify_model_changed();
    // There is no fluxplay line, since the host model is the same as before and is not attached
    // again.
    EXPECT_THAT(log, ElementsAre("play assist: notify", "page 10"));
    host->notify_model_changed();
    // The log was not cleared, so the first two lines are from the step before. An observer
    // attached twice would log the last line twice.
    EXPECT_THAT(log, ElementsAre("play assist: notify", "page 10", "fluxplay: model_changed"));

    // Drops the host model and the external focus together. The screen is then given another
    // fluxplay model and shows the on-board engine as selected.
    playAssist->play = {};
    log.clear();
    playAssist->notify_model_changed();
    EXPECT_THAT(log, ElementsAre("play assist: notify", "page 10", "fluxplay: model_changed"));
    // The test still holds host, so its address cannot have been reused for the new model.
    EXPECT_NE(fluxplay->last_fluxplay_model, host.get());
    EXPECT_EQ(shown(), std::pair(false, true));
    log.clear();
    // The host model has to lose its observer when the other model takes its place.
    host->notify_model_changed();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(DeviceModelObservers, AGoneDeviceLeavesNoObserverBehind)
{
    device->handle_action(device_actions::set_page{vq::symbol("settings")});
    auto state = std::make_shared<odr::pmx::instance::instance_client_state>();
    device->handle_action(device_actions::set_odr_model{vq::symbol("instance_client_state"), state});
    // The fixture handed the device to the switcher too, so the switcher is told to let go before
    // the fixture drops its own pointer.
    switcher.set_device_communicator(nullptr);
    device.reset();
    log.clear();
    settings->notify_model_changed();
    engineModel->notify_model_changed();
    state->notify_host_owned_state_changed();
    // This line is written by the recording engine model itself. The settings and the instance
    // state, whose observers were the device's, add nothing.
    EXPECT_THAT(log, ElementsAre("engine: notify"));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3::testing
