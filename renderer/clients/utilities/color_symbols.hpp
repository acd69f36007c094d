#pragma once

#include "vqcore/symbol.hpp"

#include <cstdint>

namespace vq::odr::renderer {

// The colour name of an LED colour code: 0 "Black", 1 "Red" ... 16
// "Fuchsia", 30 "Grey", 31 "White". Any other code is no colour and gives the
// empty symbol.
const vq::symbol& color_index_to_symbol(std::uint8_t code);

}  // namespace vq::odr::renderer
