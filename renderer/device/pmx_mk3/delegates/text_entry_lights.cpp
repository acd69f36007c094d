/*
 * Turns the state of a text entry into its screen-button lights and sends them with the ring
 * directions in one call.
 */
#include "device/pmx_mk3/delegates/text_entry_lights.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"

#include <array>

namespace vq::odr::renderer::pmx_mk3 {

void send_text_entry_leds(abstract_led_hardware_controller& leds, const button_states& buttons,
                          const text_input_model& input)
{
    const bool has_text = !input.text().empty();
    const std::array<bool, 8> available{true, has_text, has_text, false, false, false, true, input.validate().accepted};
    std::array<std::uint8_t, 8> values{};
    // k counts from 1 as the buttons do, the arrays from 0.
    for (std::uint8_t k = 1; k <= 8; ++k) {
        values[k - 1] = standard_light(buttons, screen_button_led(k), available[k - 1]);
    }
    // Must stay a named local: lists holds spans into it until set_led_groups() has returned.
    const led_pairs screen_buttons = screen_button_pairs(values);
    const std::array<std::span<const led_entry>, 2> lists{screen_buttons.pairs(), ring_sets::ring_directions.pairs()};
    leds.set_led_groups(lists);
}

}  // namespace vq::odr::renderer::pmx_mk3
