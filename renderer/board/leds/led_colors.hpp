#pragma once

#include "vqcore/symbol.hpp"

#include <cstdint>
#include <optional>

// LED colours. An LED byte is colour code × 4 + brightness (0 to 3); the codes
// are the coprocessor's: 0 black, 1 red ... 16 fuchsia, 30 grey, 31 white.
namespace vq::odr::renderer {

// The code of a colour name ("Red" 1 ... "White" 31); empty for any other symbol.
std::optional<std::uint8_t> led_color_code_from_symbol(vq::symbol color);
// The colour name of a code; the empty symbol for a code that names no colour.
const vq::symbol& color_index_to_symbol(std::uint8_t code);

}  // namespace vq::odr::renderer

// The colour pickers' palette: index 0 is white (code 31), indexes 1 to 16
// are the codes of the same number. Black and grey have no index.
namespace vq::stm32mp1::pmx_mk3 {

inline constexpr std::uint8_t led_palette_size = 17;

std::optional<std::uint8_t> led_color_code_from_index(std::uint8_t index);
std::optional<std::uint8_t> led_color_index_from_code(std::uint8_t code);
std::optional<std::uint8_t> led_color_index_from_symbol(vq::symbol color);

}  // namespace vq::stm32mp1::pmx_mk3
