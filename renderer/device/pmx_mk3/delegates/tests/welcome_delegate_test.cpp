/*
 * Checks that one refresh of the welcome delegate sends exactly one LED call.
 */
#include "device/pmx_mk3/delegates/welcome_client_device_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

TEST(WelcomeDelegate, TurnsTheWholeRingOffAndNothingElse)
{
    const auto leds = std::make_shared<testing::recording_led_controller>();
    welcome_client_device_delegate delegate{leds, std::make_shared<button_states>(),
                                            std::make_shared<erp_touch_state>()};
    delegate.refresh_leds();
    const std::vector<led_entry> ring_off(ring_sets::ring_off.begin(), ring_sets::ring_off.end());
    // Comparing the whole record, and not just its first call, is what proves that no step or
    // screen-button LED was sent.
    EXPECT_EQ(leds->take(), (std::vector<testing::recording_led_controller::call>{{ring_off}}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
