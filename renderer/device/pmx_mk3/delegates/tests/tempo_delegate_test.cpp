/*
 * Checks that a tempo page refresh sends three calls in a fixed order, the ring, the screen
 * buttons and the step LEDs, and that only the eighth screen button's light varies.
 */
#include "device/pmx_mk3/delegates/tempo_config_client_device_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using call = testing::recording_led_controller::call;

TEST(TempoDelegate, RingAvailableOnlyTheEighthScreenButtonAndNoSteps)
{
    const auto leds = std::make_shared<testing::recording_led_controller>();
    const auto buttons = std::make_shared<button_states>();
    tempo_config_client_device_delegate delegate{leds, buttons, std::make_shared<erp_touch_state>()};
    const std::vector<led_entry> ring(ring_sets::ring_available.begin(), ring_sets::ring_available.end());
    const std::vector<led_entry> steps{{13, 0}, {14, 0}, {11, 0}, {12, 0}};
    // LED 22 belongs to screen button 8, so its value alone is a parameter.
    const auto screen = [](std::uint8_t eighth) {
        return std::vector<led_entry>{{15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, eighth}};
    };

    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{ring}, {screen(124)}, {steps}}));

    buttons->set(19, true);  // screen button 8 held
    // Button 12 is Shift: it changes no light on this page, as the 126 comes from button 19, but
    // the delegate reports it through shift_held().
    buttons->set(12, true);
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{ring}, {screen(126)}, {steps}}));
    EXPECT_TRUE(delegate.shift_held());
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
