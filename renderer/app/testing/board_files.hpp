#pragma once

#include "vqcore/board_root.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace vq::odr::renderer::testing {

// The whole content of a file below the board root; empty when it is missing.
inline std::string read_board_file(std::string_view absolute_path)
{
    std::ifstream in(vq::os::board_path(absolute_path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vq::odr::renderer::testing
