#pragma once

#include "vqcore/board_root.hpp"

#include <filesystem>
#include <string_view>

namespace vq::fuzz {

// Makes a board root of this run's own, `name` below the working folder, with
// the folder `inside` (a board path without its leading '/') made. For
// LLVMFuzzerInitialize.
inline void use_own_board_root(std::string_view name, std::string_view inside)
{
    const auto root = std::filesystem::absolute(name);
    std::filesystem::create_directories(root / inside);
    vq::os::detail::set_board_root(root.string());
}

}  // namespace vq::fuzz
