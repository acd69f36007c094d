#include "board/files/file_helpers.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vq::stm32mp1 {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::uintmax_t mebibyte = 1024 * 1024;

class DirectoryHelpers : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        folder = os::board_path("/vq/crashlogs");
        fs::create_directories(folder);
    }

    // A sparse file of the given size.
    void add_file(const std::string& name, std::uintmax_t size) const
    {
        std::ofstream(folder / name).put('x');
        fs::resize_file(folder / name, size);
    }

    bool exceeds() const { return directory_exceeds_size_limit(folder.c_str()); }

    fs::path folder;
    testing::log_capture log;
};

TEST_F(DirectoryHelpers, SizeLimitIsMoreThanFiftyMebibytes)
{
    EXPECT_FALSE(exceeds());
    add_file("a.dmp", 30 * mebibyte);
    EXPECT_FALSE(exceeds());
    add_file("b.dmp", 20 * mebibyte);
    EXPECT_FALSE(exceeds());  // exactly at the limit
    add_file("c.dmp", 1);
    EXPECT_TRUE(exceeds());
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(DirectoryHelpers, TwoThirtyMebibyteFilesExceedTheLimit)
{
    add_file("a.dmp", 30 * mebibyte);
    add_file("b.dmp", 30 * mebibyte);
    EXPECT_TRUE(exceeds());
}

TEST_F(DirectoryHelpers, EntriesWithoutASizeAreSkipped)
{
    fs::create_directories(folder / "sub");
    add_file("sub/inner.dmp", 60 * mebibyte);  // below the folder: not counted
    fs::create_symlink(folder / "removed.dmp", folder / "dangling");
    add_file("a.dmp", 40 * mebibyte);
    EXPECT_FALSE(exceeds());
    add_file("b.dmp", 11 * mebibyte);
    EXPECT_TRUE(exceeds());
}

TEST_F(DirectoryHelpers, SizeOfAMissingFolderIsFalseWithoutAMessage)
{
    EXPECT_FALSE(directory_exceeds_size_limit(os::board_path("/vq/no-such-folder").c_str()));
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(DirectoryHelpers, SizeOfAFileInsteadOfAFolderIsLoggedAsAWarning)
{
    add_file("plain", 10);
    const std::string file = (folder / "plain").string();
    EXPECT_FALSE(directory_exceeds_size_limit(file.c_str()));
    EXPECT_THAT(log.lines(), ElementsAre("warning: directory_iterator cannot be constructed: " + file + " (generic:20)"));
}

TEST_F(DirectoryHelpers, RemoveContentsEmptiesTheFolderButKeepsIt)
{
    add_file("a.dmp", 10);
    fs::create_directories(folder / "sub" / "deeper");
    add_file("sub/deeper/b.dmp", 10);
    fs::create_symlink(os::board_path("/vq/outside"), folder / "link");
    board().write_board_file("/vq/outside/keep", "kept");

    remove_directory_contents(folder.c_str());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::exists(os::board_path("/vq/outside/keep")));  // a link is removed, not followed
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(DirectoryHelpers, RemoveContentsOfAMissingFolderIsLogged)
{
    const std::string missing = os::board_path("/vq/no-such-folder");
    remove_directory_contents(missing.c_str());
    EXPECT_THAT(log.lines(), ElementsAre("error: Error listing files in " + missing + ": No such file or directory"));
}

}  // namespace
}  // namespace vq::stm32mp1
