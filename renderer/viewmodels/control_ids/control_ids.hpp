#pragma once

#include "vqcore/symbol.hpp"

#include <cstddef>

namespace vq::odr::renderer {

// The control id of touch strip `index`; index 0 is "TouchStrip", the only
// strip of the keyboard.
const vq::symbol& touchstrip_control_ids(std::size_t index);

}  // namespace vq::odr::renderer
