/*
 * Builds the lights from the DAW's reported state and the held buttons, and sends them as groups
 * in one call. The transport values are worked out first, then joined by a fixed group of zeros
 * and, while the ring is active, by one ready-made ring set.
 */
#include "device/pmx_mk3/delegates/mcu_client_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"

#include <array>

namespace vq::odr::renderer::pmx_mk3 {

mcu_client_delegate::mcu_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                         std::shared_ptr<const button_states> buttons,
                                         std::shared_ptr<const erp_touch_state> touches,
                                         std::shared_ptr<const mcu_state_model> state)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      state_(std::move(state))
{
}

void mcu_client_delegate::refresh_leds()
{
    const button_states& held = buttons();
    const bool shift = shift_held();
    // Takes a button number, which may differ from the LED number: LED 6 follows button 10.
    const auto light = [&](std::uint32_t button, bool active) -> std::uint8_t {
        return !shift && (active || held.is_pressed(button)) ? white_bright : 0;
    };
    const std::array<led_entry, 4> transport{
        led_entry{6, light(10, state_->play)}, led_entry{8, light(8, state_->stop)},
        led_entry{7, light(9, state_->record)}, led_entry{3, light(11, state_->loop)}};
    constexpr std::array<led_entry, 4> others_off{led_entry{2, 0}, led_entry{5, 0}, led_entry{4, 0}, led_entry{1, 0}};
    // An inactive ring gets no entries at all, rather than zeros.
    if (!ring_active_) {
        const std::array<std::span<const led_entry>, 2> lists{transport, others_off};
        leds_->set_led_groups(lists);
        return;
    }
    const led_pairs* ring = &ring_sets::ring_available;
    // The first match wins, so holding 28 and 24 together shows down.
    if (held.is_pressed(28)) {
        ring = &ring_sets::ring_down;
    } else if (held.is_pressed(26)) {
        ring = &ring_sets::ring_up;
    } else if (held.is_pressed(24)) {
        ring = &ring_sets::ring_left;
    } else if (held.is_pressed(31)) {
        ring = &ring_sets::ring_right;
    }
    const std::array<std::span<const led_entry>, 3> lists{transport, others_off, ring->pairs()};
    leds_->set_led_groups(lists);
}

}  // namespace vq::odr::renderer::pmx_mk3
