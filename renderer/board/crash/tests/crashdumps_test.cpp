/*
 * Builds crash folders below a test board root and checks both the listed paths and the log lines.
 * The cases follow the stages of collect_all_crashdumps: no folder, an empty one, a mix of
 * entries, a folder whose status fails and one that is no directory.
 */
#include "board/crash/crashdumps.hpp"
#include "board/files/application_data_paths.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class Crashdumps : public os::testing::board_test {
protected:
    std::filesystem::path crash(const std::string& name) { return std::filesystem::path(crashlogs_path()) / name; }
    vq::testing::log_capture log;
};

TEST_F(Crashdumps, MissingFolderGivesNothing)
{
    EXPECT_TRUE(collect_all_crashdumps(crashlogs_path().c_str()).empty());
    EXPECT_THAT(log.lines(), ElementsAre("info: crash dump path does not exist: " + crashlogs_path()));
}

TEST_F(Crashdumps, EmptyFolderGivesNothingQuietly)
{
    std::filesystem::create_directories(crashlogs_path());
    EXPECT_TRUE(collect_all_crashdumps(crashlogs_path().c_str()).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Crashdumps, ListsDumpFilesBelowTheFolder)
{
    // Of these only a.dmp and sub/d.dmp count: b.DMP differs in case, and the extension of
    // c.dmp.tmp is .tmp.
    for (const char* name : {"a.dmp", "b.DMP", "c.dmp.tmp", "notes.txt", "sub/d.dmp", "target.bin"}) {
        board().write_board_file("/vq/crashlogs/" + std::string(name), "MDMP");
    }
    // The name alone is not enough: this is a folder, and the dangling link leads nowhere.
    // linked.dmp leads to a regular file and is listed under its own name, not its target's.
    std::filesystem::create_directories(crash("folder.dmp"));
    std::filesystem::create_symlink(crash("target.bin"), crash("linked.dmp"));
    std::filesystem::create_symlink(crash("gone.bin"), crash("dangling.dmp"));

    EXPECT_THAT(collect_all_crashdumps(crashlogs_path().c_str()),
                UnorderedElementsAre(crash("a.dmp"), crash("sub/d.dmp"), crash("linked.dmp")));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Crashdumps, UnreachableFolderIsReported)
{
    std::filesystem::create_directories(os::board_path("/vq"));
    // A link to itself cannot be resolved, so status fails with ELOOP instead of reporting a
    // missing folder.
    std::filesystem::create_symlink(os::board_path("/vq/loop"), os::board_path("/vq/loop"));
    EXPECT_TRUE(collect_all_crashdumps(os::board_path("/vq/loop").c_str()).empty());
    EXPECT_THAT(log.lines(), ElementsAre("info: filesystem::exists failed with: generic:" + std::to_string(ELOOP)));
}

TEST_F(Crashdumps, FolderThatIsAFileGivesNothing)
{
    // The status check succeeds for a plain file, so the failure comes from starting the walk and
    // is logged as an error.
    board().write_board_file("/vq/crashlogs", "not a folder");
    EXPECT_TRUE(collect_all_crashdumps(os::board_path("/vq/crashlogs").c_str()).empty());
    EXPECT_THAT(log.lines(), ElementsAre("error: collect_all_crashdumps: Could not collect crashdumps: Not a directory"));
}

}  // namespace
}  // namespace vq::stm32mp1
