/*
 * Implements the welcome page's delegate: the helper base takes the button and touch states, this
 * class keeps just the LED controller.
 */
#include "device/pmx_mk3/delegates/welcome_client_device_delegate.hpp"

#include "device/leds/ring_sets.hpp"

namespace vq::odr::renderer::pmx_mk3 {

welcome_client_device_delegate::welcome_client_device_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                                               std::shared_ptr<const button_states> buttons,
                                                               std::shared_ptr<const erp_touch_state> touches)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)), leds_(std::move(leds))
{
}

void welcome_client_device_delegate::refresh_leds()
{
    // leds_ is used without a check, so the constructor must be given a controller.
    leds_->set_leds(ring_sets::ring_off);
}

}  // namespace vq::odr::renderer::pmx_mk3
