#pragma once

#include "device/leds/led_pairs.hpp"
#include "device/pmx_mk3/button_states.hpp"

#include <array>

#include <cstdint>
#include <optional>

// How the delegates light a button: 0 while its function is not available,
// else bright (126) while its button is held and dim white (124) otherwise.
namespace vq::odr::renderer::pmx_mk3 {

inline constexpr std::uint8_t white_dim = 124;
inline constexpr std::uint8_t white_bright = 126;

// LED 15 + k - 1 for screen button k (1 to 8).
constexpr std::uint8_t screen_button_led(std::uint8_t button)
{
    return static_cast<std::uint8_t>(14 + button);
}

// The button whose press brightens the LED; nothing for LEDs without one.
std::optional<std::uint32_t> button_of_led(std::uint8_t led);

std::uint8_t standard_light(const button_states& buttons, std::uint8_t led, bool available);

// Screen buttons 1 to 8 with the given values.
led_pairs screen_button_pairs(const std::array<std::uint8_t, 8>& values);

}  // namespace vq::odr::renderer::pmx_mk3
