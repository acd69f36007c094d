#include "device/pmx_mk3/delegates/notification_client_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"

#include <array>

namespace vq::odr::renderer::pmx_mk3 {

notification_client_delegate::notification_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                                           std::shared_ptr<const button_states> buttons,
                                                           std::shared_ptr<const erp_touch_state> touches,
                                                           std::shared_ptr<const notification_model> queue)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      queue_(std::move(queue))
{
}

void notification_client_delegate::refresh_leds()
{
    const bool blocking = !queue_->front_skippable();
    led_pairs screen_buttons;
    for (std::uint8_t button = 1; button <= 8; ++button) {
        const std::uint8_t led = screen_button_led(button);
        screen_buttons.append(led, standard_light(buttons(), led, blocking || button == 8));
    }
    const std::array<std::span<const led_entry>, 2> lists{screen_buttons.pairs(), ring_sets::ring_off.pairs()};
    leds_->set_led_groups(lists);
}

}  // namespace vq::odr::renderer::pmx_mk3
