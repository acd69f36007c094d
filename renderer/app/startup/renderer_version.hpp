#pragma once

#include <string_view>

namespace vq::odr::renderer {

// The version of this renderer, as the version report and the device
// information show it.
inline constexpr std::string_view renderer_version = "v2.0.7";

}  // namespace vq::odr::renderer
