/*
 * Builds one board environment and runs the linked tests inside it.
 */
#include "base/os/testing/board_environment.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    vq::os::testing::board_environment board;
    return RUN_ALL_TESTS();
}
