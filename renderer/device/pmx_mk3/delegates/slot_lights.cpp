#include "device/pmx_mk3/delegates/slot_lights.hpp"

#include "device/pmx_mk3/delegates/standard_lights.hpp"

#include <algorithm>

namespace vq::odr::renderer::pmx_mk3 {

namespace {

constexpr std::uint8_t screen_buttons = 8;
constexpr std::uint8_t window = 6;

std::uint8_t plugin_light(const button_states& buttons, const models::device_plugin_chain_model_data& chain,
                          std::uint8_t led, unsigned plugin)
{
    if (plugin >= chain.plugin_count) {
        return 0;
    }
    if (chain.focused_slot_index == plugin) {
        return white_bright;
    }
    return standard_light(buttons, led, true);
}

}  // namespace

void append_slot_leds(led_pairs& pairs, const button_states& buttons,
                      const models::device_plugin_chain_model_data& chain)
{
    if (chain.plugin_count <= screen_buttons) {
        for (std::uint8_t i = 0; i < screen_buttons; ++i) {
            const std::uint8_t led = screen_button_led(static_cast<std::uint8_t>(i + 1));
            pairs.append(led, plugin_light(buttons, chain, led, i));
        }
        return;
    }
    // The host may name a window past the chain's end.
    const unsigned first = std::min(chain.first_visible_plugin, chain.plugin_count);
    pairs.append(screen_button_led(1), standard_light(buttons, screen_button_led(1), first > 0));
    pairs.append(screen_button_led(2), standard_light(buttons, screen_button_led(2), first + window < chain.plugin_count));
    for (std::uint8_t j = 0; j < window; ++j) {
        const std::uint8_t led = screen_button_led(static_cast<std::uint8_t>(j + 3));
        pairs.append(led, plugin_light(buttons, chain, led, first + j));
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
