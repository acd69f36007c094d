#include "base/os/testing/board_environment.hpp"

// Linked into the benchmarks marked BOARD: the board stand-in (a temporary
// board root, the recording system calls, the fake board programs) for the
// whole run, for the parts that resolve board paths as they are made.
namespace {

const vq::os::testing::board_environment board;

}  // namespace
