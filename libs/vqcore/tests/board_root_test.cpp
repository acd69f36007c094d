/*
 * Checks that resolving a path aborts while no root is set, that the machine's own root is
 * refused, and that a set root prefixes paths until it is reset. EXPECT_DEATH runs its statement
 * in a child process, so an abort there does not end the tests.
 */
#include "vqcore/board_root.hpp"

#include <gtest/gtest.h>

namespace {

using vq::os::board_path;
namespace detail = vq::os::detail;

// Test programs start with no board root; each case leaves it so.
class BoardRootInATestProgram : public ::testing::Test {
protected:
    void TearDown() override { detail::reset_board_root(); }
};

TEST_F(BoardRootInATestProgram, ABoardPathWithNoRootAbortsNamingThePath)
{
    EXPECT_TRUE(detail::board_root_required());
    EXPECT_DEATH(board_path("/vq/shared/cache/tarn_assets"),
                 "board path resolved with no board root set: /vq/shared/cache/tarn_assets");
    EXPECT_DEATH(vq::os::board_root(), "no board root set");
}

TEST_F(BoardRootInATestProgram, TheMachinesOwnPathsCannotBecomeTheRoot)
{
    // Trailing slashes are dropped before the check, so all three spellings end up empty.
    for (const char* root : {"", "/", "//"}) {
        EXPECT_DEATH(detail::set_board_root(root), "the machine's own paths set as the board root") << root;
    }
}

TEST_F(BoardRootInATestProgram, PathsResolveBelowTheRootSetUntilItIsReset)
{
    // All three trailing slashes go, so appending "/vq/registry/" leaves a single slash at the
    // join.
    detail::set_board_root("/tmp/board-root-test///");
    EXPECT_EQ(vq::os::board_root(), "/tmp/board-root-test");
    EXPECT_EQ(board_path("/vq/registry/"), "/tmp/board-root-test/vq/registry/");

    detail::reset_board_root();
    EXPECT_DEATH(board_path("/vq/registry/"), "no board root set: /vq/registry/");
}

}  // namespace
