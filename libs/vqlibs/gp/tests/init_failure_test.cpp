#include "gp/init.hpp"
#include "gp/registry/file_type_manager.hpp"

#include "base/os/testing/board_test.hpp"

#include <gtest/gtest.h>

namespace VQ::GP {
namespace {

class LibraryStartUpFailure : public vq::os::testing::board_test {};

// Alone in its program: the system-information record is built once per
// process, on the first init.
TEST_F(LibraryStartUpFailure, AnUnreadableSystemVersionFailsInitWithoutAnException)
{
    board().write_board_file("/.lumeros-version", "99999999999.0.0\n");
    EXPECT_FALSE(init("tool"));
    EXPECT_FALSE(isInitialised());
    EXPECT_TRUE(isShutDown());
    EXPECT_EQ(FileTypeManager::typeCount(), 0U);

    board().write_board_file("/.lumeros-version", "6.1.0\n");
    EXPECT_TRUE(init("tool"));
    deInit();
}

}  // namespace
}  // namespace VQ::GP
