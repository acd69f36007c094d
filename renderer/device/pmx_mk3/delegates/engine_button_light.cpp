/*
 * Picks a light value by OR-ing the bright bits onto a dim colour: turquoise gives 40 | 2 = 42. An
 * LED with no button counts as not held, so only view_shown brightens it.
 */
#include "device/pmx_mk3/delegates/engine_button_light.hpp"

#include "device/pmx_mk3/delegates/standard_lights.hpp"

namespace vq::odr::renderer::pmx_mk3 {

namespace {

constexpr std::uint8_t turquoise_dim = 40;
constexpr std::uint8_t bright = 2;

}  // namespace

std::uint8_t engine_button_light(const button_states& buttons, std::uint8_t led, bool engine_on, bool view_shown)
{
    const std::uint8_t dim = engine_on ? turquoise_dim : white_dim;
    const auto button = button_of_led(led);
    const bool held = button && buttons.is_pressed(*button);
    return view_shown || held ? static_cast<std::uint8_t>(dim | bright) : dim;
}

}  // namespace vq::odr::renderer::pmx_mk3
