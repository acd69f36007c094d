#pragma once

#include "device/pmx_mk3/button_states.hpp"

#include <cstdint>

namespace vq::odr::renderer::pmx_mk3 {

// The button of a play-assist engine: turquoise while the engine is on,
// white while it is off; bright for the view shown or while its button is
// held, dim otherwise.
std::uint8_t engine_button_light(const button_states& buttons, std::uint8_t led, bool engine_on, bool view_shown);

}  // namespace vq::odr::renderer::pmx_mk3
