#include "device/pmx_mk3/delegates/standard_lights.hpp"

#include <array>

namespace vq::odr::renderer::pmx_mk3 {

namespace {

// The buttons of LEDs 0 to 14, then of the screen buttons' LEDs 15 to 22.
constexpr std::array<std::uint8_t, 23> buttons_of_leds{12, 13, 4, 11, 15, 14, 10, 9, 8, 5, 6, 1,
                                                        0,  2,  3, 20, 21, 22, 23, 16, 17, 18, 19};

}  // namespace

std::optional<std::uint32_t> button_of_led(std::uint8_t led)
{
    if (led < buttons_of_leds.size()) {
        return buttons_of_leds[led];
    }
    switch (led) {
    case 23: return 32;
    case 24: return 33;
    case 25: return 34;
    case 26: return 26;
    case 30: return 31;
    case 34: return 28;
    case 38: return 24;
    case 46: return 64;
    case 47: return 65;
    case 48: return 66;
    default: return std::nullopt;
    }
}

std::uint8_t standard_light(const button_states& buttons, std::uint8_t led, bool available)
{
    if (!available) {
        return 0;
    }
    const auto button = button_of_led(led);
    return button && buttons.is_pressed(*button) ? white_bright : white_dim;
}

led_pairs screen_button_pairs(const std::array<std::uint8_t, 8>& values)
{
    led_pairs pairs;
    for (std::uint8_t k = 1; k <= 8; ++k) {
        pairs.append(screen_button_led(k), values[k - 1]);
    }
    return pairs;
}

}  // namespace vq::odr::renderer::pmx_mk3
