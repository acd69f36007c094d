/*
 * Each refresh writes the whole tempo page in three separate controller calls: the ring, the
 * screen buttons and the step LEDs. Unused LEDs are written as 0, so lights from an earlier page
 * do not remain.
 */
#include "device/pmx_mk3/delegates/tempo_config_client_device_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"

#include <array>

namespace vq::odr::renderer::pmx_mk3 {

tempo_config_client_device_delegate::tempo_config_client_device_delegate(
    std::shared_ptr<abstract_led_hardware_controller> leds, std::shared_ptr<const button_states> buttons,
    std::shared_ptr<const erp_touch_state> touches)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)), leds_(std::move(leds))
{
}

void tempo_config_client_device_delegate::refresh_leds()
{
    leds_->set_leds(ring_sets::ring_available);
    led_pairs screen_buttons;
    for (std::uint8_t button = 1; button <= 7; ++button) {
        screen_buttons.append(screen_button_led(button), 0);
    }
    // Availability is fixed to true, so LED 22 is 126 or 124 here and not 0.
    screen_buttons.append(screen_button_led(8), standard_light(buttons(), screen_button_led(8), true));
    leds_->set_leds(screen_buttons);
    constexpr std::array<led_entry, 4> steps_off{led_entry{13, 0}, led_entry{14, 0}, led_entry{11, 0},
                                                 led_entry{12, 0}};
    leds_->set_leds(steps_off);
}

}  // namespace vq::odr::renderer::pmx_mk3
