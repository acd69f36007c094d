#pragma once

#include <string>
#include <string_view>

// Every fixed absolute path of the board (/vq, /sys/class/..., /dev/...,
// /.lumeros-version, /usr/share/varquist/...) is resolved through board_path.
// The board root is empty on the device, so paths are used unchanged; only
// test code sets it (testing/board_root_override.hpp), never the environment.
namespace vq::os {

// The board root prefix ("" on the device).
const std::string& board_root();

// `absolute_path` below the board root.
std::string board_path(std::string_view absolute_path);

namespace detail {
void set_board_root(std::string root);
}  // namespace detail

}  // namespace vq::os
