#pragma once

#include "models/connection/accessibility.hpp"

#include <vector>

namespace vq::odr::protocol {

// The keyboard's ten accessibility zones in zone-id order, each with the
// name and the description that the agent speaks. Built once, on first use;
// the device application copies it for its accessibility hub.
const std::vector<accessibility_zone_data>& accessibility_zones();

}  // namespace vq::odr::protocol
