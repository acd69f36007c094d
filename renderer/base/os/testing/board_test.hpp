#pragma once

#include "base/os/testing/board_environment.hpp"

#include <gtest/gtest.h>

namespace vq::os::testing {

// Base fixture of board tests: refuses to run unless the board root and the
// fake programs are in place, and gives every test a clean board.
class board_test : public ::testing::Test {
protected:
    void SetUp() override;
    board_environment& board() { return board_environment::instance(); }
};

}  // namespace vq::os::testing
