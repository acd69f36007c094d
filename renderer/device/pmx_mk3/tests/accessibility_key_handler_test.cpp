/*
 * Drives the accessibility key handler with client actions and checks what it sends to the screen
 * reader, what it records for usage tracking and which actions it withholds. The fixture owns the
 * clock, so the spacing of presses is exact and no test waits. sender.take() hands over the lines
 * gathered since the last take, so each expectation covers just the steps before it. An expected
 * "trigger_speech 1/3" ends in the control's id, the same 3 that speak_control takes.
 */
#include "device/pmx_mk3/accessibility_key_handler.hpp"

#include "device/pmx_mk3/testing/recording_parts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace actions = client_actions;

class recording_settings_observer final : public odr::pmx::settings::settings_model::observer {
public:
    void model_changed(const odr::pmx::settings::settings_model_data&) override { calls.emplace_back("model"); }
    void accessibility_changed(const odr::pmx::settings::settings_model_data& settings) override
    {
        calls.push_back(settings.accessibility_enabled ? "accessibility on" : "accessibility off");
    }
    std::vector<std::string> calls;
};

class KeyHandler : public ::testing::Test {
protected:
    KeyHandler()
    {
        handler.set_data_tracking_event_sender(tracker);
        // Puts a second between the handler's construction and the first press, so that a press at
        // 0ms does not fall on the moment of construction.
        now += 1s;
    }
    // Training mode needs both the enabled hub and a connected status. What these calls send is
    // dropped so that a test starts from an empty record.
    void activate()
    {
        hub->set_enabled(true);
        hub->set_status({true});
        sender.take();
    }
    void press_shift(std::chrono::nanoseconds after)
    {
        // The delay counts from the previous press, as press and release share one instant.
        now += after;
        handler.handle(actions::button_shift{true});
        handler.handle(actions::button_shift{false});
    }
    // Handled, delivered unless withheld, and seen after delivery.
    void operate(const client_action& action)
    {
        // Calls both steps without asking withholds, so after_delivery also runs for an action
        // that training mode holds back.
        handler.handle(action);
        handler.after_delivery(action);
    }

    renderer::testing::recording_sender sender;
    // Declared before hub and handler, whose clocks read it; handler comes last because it is
    // built from hub, settings and touches.
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    std::shared_ptr<accessibility_hub> hub = testing::make_described_hub(sender, [this] { return now; });
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>(odr::pmx::settings::make_default_settings_model_data());
    std::shared_ptr<erp_touch_state> touches = std::make_shared<erp_touch_state>();
    std::shared_ptr<testing::recording_tracker> tracker = std::make_shared<testing::recording_tracker>();
    accessibility_key_handler handler{hub, settings, touches, [this] { return now; }};
};

TEST_F(KeyHandler, AQuickDoubleShiftTogglesTrainingModeAndAThirdPressCountsAsAFirst)
{
    activate();
    press_shift(0ms);
    EXPECT_THAT(sender.take(), ElementsAre("switch_layer 1", "trigger_speech 0/0", "switch_layer 0"));

    // 499ms after the first press still counts as a double press. The control's text is swapped
    // for the announcement and put back to Shift before the layer returns to 0.
    press_shift(499ms);
    EXPECT_TRUE(handler.training_mode());
    EXPECT_THAT(sender.take(), ElementsAre("switch_layer 1", "set_control_data 0/0/0 Training Mode On",
                                           "trigger_speech 0/0", "set_control_data 0/0/0 Shift", "switch_layer 0"));
    EXPECT_THAT(tracker->events, ElementsAre("Accessibility Training Mode 1"));

    // The press 10ms after the toggle starts a new pair instead of toggling back. The next one,
    // 600ms later, is too late to complete it and starts another, which the press after 100ms
    // completes.
    press_shift(10ms);
    press_shift(600ms);
    EXPECT_TRUE(handler.training_mode());
    press_shift(100ms);
    EXPECT_FALSE(handler.training_mode());
    EXPECT_THAT(tracker->events, ElementsAre("Accessibility Training Mode 1", "Accessibility Training Mode 0"));
}

TEST_F(KeyHandler, TrainingModeNeedsAConnectedScreenReader)
{
    hub->set_enabled(true);
    sender.take();
    // The hub is enabled but has no connected status: the double press is recorded as 0 and the
    // mode stays off.
    press_shift(0ms);
    press_shift(100ms);
    EXPECT_FALSE(handler.training_mode());
    EXPECT_THAT(tracker->events, ElementsAre("Accessibility Training Mode 0"));
    EXPECT_EQ(hub->controls().find(0, 0)->text, "Shift");
    EXPECT_FALSE(hub->controls().find(0, 0)->is_default);

    // While disabled Shift only switches the layer.
    hub->set_enabled(false);
    press_shift(0ms);
    press_shift(100ms);
    EXPECT_THAT(tracker->events, ElementsAre("Accessibility Training Mode 0"));
    EXPECT_EQ(hub->layer(), 0);
}

TEST_F(KeyHandler, TrainingModeWithholdsAllButShiftWhileTheScreenReaderIsThere)
{
    activate();
    press_shift(0ms);
    press_shift(100ms);
    ASSERT_TRUE(handler.training_mode());
    EXPECT_TRUE(handler.withholds(actions::button_play{true}));
    EXPECT_TRUE(handler.withholds(actions::erp_event{2, 0.5F}));
    EXPECT_FALSE(handler.withholds(actions::button_shift{true}));

    // A press in training mode is spoken at once, also an async control's.
    sender.take();
    operate(actions::button_loop{true});
    EXPECT_THAT(sender.take(), ElementsAre("trigger_speech 1/3"));

    // Losing the screen reader leaves the mode on but lets the actions through again.
    hub->set_status({false});
    EXPECT_TRUE(handler.training_mode());
    EXPECT_FALSE(handler.withholds(actions::button_play{true}));
}

TEST_F(KeyHandler, TheAccessibilityModeButtonInvertsTheFlagAndTellsTheSettingsObservers)
{
    const auto observer = std::make_shared<recording_settings_observer>();
    settings->add_observer(observer);
    operate(actions::button_accessibility_mode{true});
    // The release changes nothing; only presses invert the flag, and this works without a call to
    // activate().
    operate(actions::button_accessibility_mode{false});
    EXPECT_TRUE(settings->get_data().accessibility_enabled);
    operate(actions::button_accessibility_mode{true});
    EXPECT_FALSE(settings->get_data().accessibility_enabled);

    EXPECT_THAT(observer->calls, ElementsAre("accessibility on", "accessibility off"));
    EXPECT_THAT(tracker->events, ElementsAre("Accessibility Mode 1", "Accessibility Mode 0"));
    settings->remove_observer(observer);
}

TEST_F(KeyHandler, PressesAreAnnouncedByTheirControlsTypeAndTogglesAgainOnRelease)
{
    activate();
    operate(actions::button_play{true});
    operate(actions::button_play{false});
    operate(actions::button_loop{true});
    operate(actions::button_fixed_velocity{true});
    operate(actions::button_fixed_velocity{false});
    operate(actions::button_accessibility_mode{false});
    operate(actions::touchstrip_event{1, 2});
    // Play speaks on the press only, the fixed velocity toggle on press and release, hence 9/48
    // twice. The release of the accessibility mode button and the touch strip add nothing.
    EXPECT_THAT(sender.take(), ElementsAre("trigger_speech 1/6", "trigger_speech 9/48", "trigger_speech 9/48"));
    // The Loop press waits for its new state.
    hub->speak_control(3);
    EXPECT_THAT(sender.take(), ElementsAre("trigger_speech 1/3"));

    // Nothing while disabled.
    hub->set_enabled(false);
    sender.take();
    operate(actions::button_play{true});
    operate(actions::button_fixed_velocity{false});
    EXPECT_THAT(sender.take(), IsEmpty());
}

TEST_F(KeyHandler, TurnsAreAnnouncedOnlyWhileTouchedAndATouchReleaseSpeaksTheValue)
{
    activate();
    operate(actions::erp_event{5, 0.1F});
    // Encoder 5 was turned without being touched, so no announcement is waiting for control 35.
    hub->speak_control(35);
    EXPECT_THAT(sender.take(), IsEmpty());

    // The test sets the shared touch state itself before each touch event. Touch and turn together
    // give the single 6/25, and the release gives 6/33.
    touches->touch(3);
    operate(actions::erp_touch_event{3, true});
    operate(actions::erp_event{3, 0.1F});
    EXPECT_THAT(sender.take(), ElementsAre("trigger_speech 6/25"));
    touches->release(3);
    operate(actions::erp_touch_event{3, false});
    EXPECT_THAT(sender.take(), ElementsAre("trigger_speech 6/33"));

    // The joycoder's turns are always announced; it waits for its value.
    operate(actions::joycoder_encoder_event{1});
    hub->speak_control(51);
    EXPECT_THAT(sender.take(), ElementsAre("trigger_speech 8/51"));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
