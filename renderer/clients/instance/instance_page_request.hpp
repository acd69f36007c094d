#pragma once

#include <cstdint>

// The pages an instance client is asked to show by the page buttons.
namespace vq::odr::renderer::pmx {

enum class instance_page_request : std::uint8_t { browser_page, parameter_page, fluxplay_page };

}  // namespace vq::odr::renderer::pmx
