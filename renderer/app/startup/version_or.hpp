#pragma once

#include "board/versions/version_files.hpp"

#include <string_view>

namespace vq::odr::renderer {

// A version read from a version file, or `fallback` when it could not be read.
inline std::string_view version_or(const vq::stm32mp1::optional_small_text& version, std::string_view fallback)
{
    return version ? std::string_view(version->data(), version->size()) : fallback;
}

}  // namespace vq::odr::renderer
