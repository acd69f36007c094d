#pragma once

#include "models/connection/data_tracking.hpp"

#include <string>

namespace vq::odr::renderer {

// A value as the usage-data trace shows it: null, int64_t(-3), uint64_t(3),
// double(0.5), std::string(text), vector{int64_t(1) int64_t(1) },
// map{"a":int64_t(1)"b":null}.
std::string property_value_text(const protocol::property_value& value);

}  // namespace vq::odr::renderer
