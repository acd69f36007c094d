#include "device/pmx_mk3/tests/device_fixture.hpp"

#include <gmock/gmock.h>

namespace vq::odr::renderer::pmx_mk3::testing {
namespace {

using VQ::Kestrel2::DeviceEvent;
namespace actions = client_actions;
using ::testing::ElementsAre;

class DeviceAccessibility : public DeviceFixture {};

TEST_F(DeviceAccessibility, SubscribesOneObserverToTheThreeDisplayPartsAndAsksForAFirstUpdate)
{
    ASSERT_EQ(accessibleDisplay->buttons.size(), 1U);
    ASSERT_EQ(accessibleDisplay->erps.size(), 1U);
    ASSERT_EQ(accessibleDisplay->screens.size(), 1U);
    EXPECT_EQ(accessibleDisplay->updates, 1);
    EXPECT_EQ(dynamic_cast<void*>(accessibleDisplay->buttons[0].get()),
              dynamic_cast<void*>(accessibleDisplay->screens[0].get()));

    // What the screen shows reaches the hub, and the screen fields are its own.
    pmx::button_row row{};
    row[2] = {"Arp", 5, 1, 2, true};
    accessibleDisplay->buttons[0]->button_changed(2, row);
    pmx::accessible_screen_state screen;
    screen.focused_item_text = "Browser";
    screen.selected_track_text = "Bass";
    accessibleDisplay->screens[0]->screen_changed(screen);
    EXPECT_EQ(hub->controls().find(17, 0)->text, "Arp enabled");
    EXPECT_EQ(hub->controls().find(52, 0)->text, "Browser");
    EXPECT_EQ(hub->controls().find(53, 0)->text, "Bass");
}

TEST_F(DeviceAccessibility, TheKeyHandlerSpeaksEachControlAroundItsDelivery)
{
    hub->set_enabled(true);
    hub->set_status({true});
    accessibilityEvents.take();
    device->handleDeviceEvent(DeviceEvent::button(10, true));  // Play
    device->handleDeviceEvent(DeviceEvent::button(64, true));  // Fixed Velocity
    device->handleDeviceEvent(DeviceEvent::button(64, false));
    EXPECT_THAT(received(), ElementsAre(actions::button_play{true}, actions::button_fixed_velocity{true},
                                        actions::button_fixed_velocity{false}));
    EXPECT_THAT(accessibilityEvents.take(),
                ElementsAre("trigger_speech 1/6", "trigger_speech 9/48", "trigger_speech 9/48"));
}

TEST_F(DeviceAccessibility, ShiftAndDawSwitchTheAccessibilitySettingForTheTracker)
{
    const auto tracker = std::make_shared<recording_tracker>();
    device->set_data_tracking_event_sender(tracker);
    device->handleDeviceEvent(DeviceEvent::button(12, true));
    device->handleDeviceEvent(DeviceEvent::button(34, true));
    EXPECT_TRUE(settings->get_data().accessibility_enabled);
    EXPECT_THAT(tracker->events, ElementsAre("Accessibility Mode 1"));
    EXPECT_THAT(received(), ElementsAre(actions::button_shift{true}, actions::button_accessibility_mode{true}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3::testing
