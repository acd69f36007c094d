#pragma once

#include <string>
#include <string_view>

// Every fixed absolute path of the board (/vq, /sys/class/..., /dev/...,
// /.lumeros-version, /usr/share/varquist/...) is resolved through board_path.
// The board root is empty on the device, so paths are used unchanged; only
// test code sets it (the board stand-in, a fuzz target), never the environment.
//
// Test programs, benchmarks, fuzz targets and the stand-in programs link
// board_root_required.cpp (CMake's vq_test_program): in them no board root is
// set until one is given, and resolving a board path before that (or setting
// the machine's own paths as the root) aborts the program, naming the path,
// so that none of them can reach the machine's board paths.
namespace vq::os {

// The board root prefix ("" on the device).
const std::string& board_root();

// `absolute_path` below the board root.
std::string board_path(std::string_view absolute_path);

namespace detail {
// `root` becomes the board root (trailing slashes dropped).
void set_board_root(std::string root);
// Back to the program's default: the device's paths, or in a test program no
// board root at all.
void reset_board_root();
// True where board_root_required.cpp is linked.
bool board_root_required();
}  // namespace detail

}  // namespace vq::os
