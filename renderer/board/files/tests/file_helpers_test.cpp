/*
 * Drives write_file, safe_write_file, read_file_to_byte_array and enable_swap through the
 * board_test fixture, whose recorded system calls can be made to fail with a chosen errno. A
 * typical test prepares files below the board's root, injects a failure, calls one helper, then
 * checks the return value, what is left on disk and the exact log lines. Failures are injected
 * after the preparing writes, since those go through the same calls and would use them up. The log
 * texts are compared word for word, so rewording a message in the helpers breaks these tests.
 */
#include "board/files/file_helpers.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vq::stm32mp1 {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FileHelpers : public os::testing::board_test {
protected:
    static std::string path(std::string_view absolute_path) { return os::board_path(absolute_path); }

    static std::string contents_of(const fs::path& file)
    {
        // A file that cannot be opened also gives an empty string, so a test that expects an empty
        // file has to check separately that it exists.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool write(const std::string& file, std::string_view text)
    {
        return write_file(file.c_str(), text.data(), text.size());
    }
    static bool safe_write(const std::string& file, std::string_view text)
    {
        return safe_write_file(file.c_str(), text.data(), text.size());
    }

    // Sorted because directory_iterator gives entries in no fixed order, while ElementsAre
    // compares position by position.
    static std::vector<std::string> files_in(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Googletest builds a new fixture for each test, so lines logged by one test never show up in
    // the next.
    testing::log_capture log;
};

TEST_F(FileHelpers, WriteFileCreatesMissingFoldersWithMode0660)
{
    const std::string file = path("/vq/registry/deep/er/settings.json");
    ASSERT_TRUE(write(file, "{\"a\":1}"));
    EXPECT_EQ(contents_of(file), "{\"a\":1}");

    struct stat status {};
    // With a mask of 0 the mode given to open reaches the file unchanged; under the common mask
    // 022, 0660 would come out as 0640.
    const mode_t old_mask = ::umask(0);
    ASSERT_TRUE(write(path("/vq/mode"), "x"));
    ::umask(old_mask);
    ASSERT_EQ(::stat(path("/vq/mode").c_str(), &status), 0);
    // 07777 drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0660U);
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(FileHelpers, WriteFileReplacesTheWholeFileAndWritesEmptyFiles)
{
    const std::string file = path("/vq/registry/value");
    ASSERT_TRUE(write(file, "a longer old text"));
    ASSERT_TRUE(write(file, "new"));
    EXPECT_EQ(contents_of(file), "new");

    // A null pointer is accepted together with size 0: the three bytes of "new" are truncated away
    // and the file itself stays.
    ASSERT_TRUE(write_file(file.c_str(), nullptr, 0));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0U);
}

TEST_F(FileHelpers, WriteFileLogsAnOpenFailure)
{
    // Root writes into read-only folders, so the parent is made a regular file.
    board().write_board_file("/vq/not-a-folder", "x");
    // The parent is a regular file, so open fails with ENOTDIR rather than ENOENT. The single log
    // line comes from the open, so no attempt to create folders was reported.
    const std::string file = path("/vq/not-a-folder/settings.json");
    EXPECT_FALSE(write(file, "data"));
    EXPECT_THAT(log.lines(),
                ElementsAre("error: write_file failed to open file for writing: " + file + " (Not a directory)"));
}

TEST_F(FileHelpers, WriteFileLogsAFolderThatCannotBeCreated)
{
    board().write_board_file("/vq/blocker", "x");
    // The real open would fail with ENOTDIR here. The forced ENOENT leads write_file into its
    // create-the-folder branch, where "blocker", a regular file, stops create_directories.
    board().calls().fail("open", ENOENT);
    const std::string file = path("/vq/blocker/sub/settings.json");
    EXPECT_FALSE(write(file, "data"));
    ASSERT_EQ(log.lines().size(), 1U);
    // The expected text ends after the folder and a space, which leaves the wording of the
    // filesystem error open.
    EXPECT_THAT(log.lines()[0],
                HasSubstr("error: write_file failed in create_directories: " + path("/vq/blocker/sub") + " "));
    EXPECT_TRUE(fs::is_regular_file(path("/vq/blocker")));
}

TEST_F(FileHelpers, WriteFileRetriesTheOpenOnlyOnce)
{
    // Both the first open and the retry fail. A third attempt would get past the two injected
    // failures, so the count of two opens and the false result together prove that there is one
    // retry.
    board().calls().fail("open", ENOENT, 2);
    const std::string file = path("/vq/settings.json");
    EXPECT_FALSE(write(file, "data"));
    EXPECT_EQ(board().calls().calls("open").size(), 2U);
    EXPECT_THAT(log.lines(), ElementsAre("error: write_file failed to open file for writing: " + file +
                                         " (No such file or directory)"));
    EXPECT_TRUE(fs::is_directory(path("/vq")));  // the folder was created before the retry
}

TEST_F(FileHelpers, WriteFileReportsAFailedWrite)
{
    board().calls().fail("write", ENOSPC);
    const std::string file = path("/vq/settings.json");
    EXPECT_FALSE(write(file, "data"));
    // The message carries the raw result of write, -1, and the requested size, 4 for "data".
    EXPECT_THAT(log.lines(), ElementsAre("error: write_file failed write sufficient data to file: " + file +
                                         " (-1 written, 4 requested)"));
}

TEST_F(FileHelpers, SafeWriteFileReplacesTheTargetAndLeavesNoTemporary)
{
    const std::string file = path("/vq/registry/settings.json");
    ASSERT_TRUE(safe_write(file, "old"));
    ASSERT_TRUE(safe_write(file, "new contents"));
    EXPECT_EQ(contents_of(file), "new contents");
    // Exactly one name in the folder means that the ".temp" file of each of the two writes became
    // the target and none was left behind.
    EXPECT_THAT(files_in(path("/vq/registry")), ElementsAre("settings.json"));
}

TEST_F(FileHelpers, FailedSafeWriteKeepsTheOldContentsAndRemovesOnlyItsTemporary)
{
    const std::string file = path("/vq/registry/settings.json");
    ASSERT_TRUE(safe_write(file, "old"));
    board().write_board_file("/vq/registry/other.json", "other");

    // The injected error hits the write to "settings.json.temp". The target is only touched by the
    // later rename, so it still holds "old", and the cleanup must leave the neighbour "other.json"
    // alone.
    board().calls().fail("write", EIO);
    EXPECT_FALSE(safe_write(file, "new contents that never arrive"));
    EXPECT_EQ(contents_of(file), "old");
    EXPECT_THAT(files_in(path("/vq/registry")), ElementsAre("other.json", "settings.json"));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("write_file failed write sufficient data to file: " + file +
                                                   ".temp (-1 written, 30 requested)")));
}

TEST_F(FileHelpers, FailedRenameKeepsTheTargetAndIsLogged)
{
    // A folder in the target's place cannot be replaced by a file.
    const std::string file = path("/vq/registry/settings.json");
    fs::create_directories(file);
    EXPECT_FALSE(safe_write(file, "new"));
    EXPECT_TRUE(fs::is_directory(file));
    // The temporary was written completely before the rename failed, so it has to be removed on
    // this path as well.
    EXPECT_FALSE(fs::exists(file + ".temp"));
    EXPECT_THAT(log.lines(), ElementsAre("error: safe_write_file failed to rename " + file + ".temp to " + file +
                                         " (Is a directory)"));
}

TEST_F(FileHelpers, SafeWriteFileSyncsTheTemporaryBeforeTheRenameAndTheFolderAfterIt)
{
    const std::string file = path("/vq/registry/settings.json");  // the folder does not exist yet
    // Forgets calls recorded so far, so that the sequence below holds nothing but those of this
    // one safe_write.
    board().calls().reset();
    ASSERT_TRUE(safe_write(file, "contents"));
    EXPECT_EQ(contents_of(file), "contents");

    // The order is what makes the replacement survive a power loss: syncing the data before the
    // rename keeps the new name from pointing at incomplete contents, and syncing the folder
    // afterwards makes the rename itself durable.
    std::vector<std::string> names;
    for (const auto& call : board().calls().calls()) {
        names.push_back(call.name);
    }
    // The first open fails for the missing folder, which is then created.
    EXPECT_THAT(names,
                ElementsAre("open", "open", "write", "fsync", "close", "rename", "open", "fsync", "close"));
    // opens[0] is the attempt that failed for the missing folder, opens[1] the retry on the
    // temporary file and opens[2] the folder opened for its sync.
    const auto opens = board().calls().calls("open");
    EXPECT_EQ(opens[1].arguments[0], file + ".temp");
    EXPECT_EQ(opens[2].arguments[0], path("/vq/registry"));
    const auto syncs = board().calls().calls("fsync");
    EXPECT_EQ(syncs[0].arguments, board().calls().calls("write")[0].arguments);  // the temporary file
    EXPECT_THAT(board().calls().calls("rename")[0].arguments, ElementsAre(file + ".temp", file));
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(FileHelpers, SafeWriteFileFailuresKeepTheOldFile)
{
    const std::string file = path("/vq/registry/settings.json");
    struct failure_case {
        const char* call;
        int error;
        std::string line;
    };
    // Both failures come after the data was written but before the target was replaced, so the
    // same checks hold for each: old contents, no temporary, one log line.
    const failure_case cases[] = {
        {"fsync", EIO, "error: safe_write_file failed to sync " + file + ".temp (Input/output error)"},
        {"rename", EXDEV,
         "error: safe_write_file failed to rename " + file + ".temp to " + file + " (Invalid cross-device link)"},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.call);
        // Puts "old" in place again for each case before the failure is armed; clearing the log
        // then drops anything an earlier case left there.
        ASSERT_TRUE(safe_write(file, "old"));
        log.clear();
        board().calls().fail(failure.call, failure.error);
        EXPECT_FALSE(safe_write(file, "new"));
        EXPECT_EQ(contents_of(file), "old");
        EXPECT_THAT(files_in(path("/vq/registry")), ElementsAre("settings.json"));
        EXPECT_THAT(log.lines(), ElementsAre(failure.line));
    }
}

TEST_F(FileHelpers, SafeWriteFileWhoseFolderCannotBeSyncedStillReplacesTheFile)
{
    const std::string file = path("/vq/registry/settings.json");
    ASSERT_TRUE(safe_write(file, "old"));
    // Only the open with O_DIRECTORY fails, which is the one for the folder sync. Others go to the
    // real call, so the temporary file is written as usual.
    board().calls().on_open = [](const char* opened, int flags, mode_t mode) {
        if ((flags & O_DIRECTORY) != 0) {
            errno = EACCES;
            return -1;
        }
        return os::real_system_calls().open(opened, flags, mode);
    };
    // By this time the rename has replaced the target, so the helper returns true and the failed
    // folder sync is only logged.
    EXPECT_TRUE(safe_write(file, "new"));
    EXPECT_EQ(contents_of(file), "new");
    EXPECT_THAT(log.lines(), ElementsAre("error: safe_write_file failed to open folder " + path("/vq/registry") +
                                         " (Permission denied)"));
}

TEST_F(FileHelpers, SafeWriteFileTakesPathsUpTo1019Characters)
{
    const std::string folder = path("/vq/long");
    // The slash counts as one character, hence the - 1. The length must be greater than
    // folder.size(), or the unsigned subtraction wraps around.
    const auto path_of_length = [&](std::size_t length) {
        return folder + "/" + std::string(length - folder.size() - 1, 'n');
    };
    // A long name is split into folders so that no component exceeds NAME_MAX.
    auto longest = path_of_length(1019);
    // Slashes overwrite letters, so the length stays 1019. Stopping 10 characters before the end
    // leaves a last component of 10 to 209 letters, which fits in NAME_MAX even with ".temp"
    // added.
    for (std::size_t i = folder.size() + 200; i < longest.size() - 10; i += 200) {
        longest[i] = '/';
    }
    // 1019 characters plus the five of ".temp" make 1024; one more character throws, as the next
    // checks show.
    ASSERT_EQ(longest.size(), 1019U);
    EXPECT_TRUE(safe_write(longest, "fits"));
    EXPECT_EQ(contents_of(longest), "fits");

    EXPECT_THROW(safe_write(longest + "n", "too long"), std::length_error);
    EXPECT_THROW(safe_write(std::string(1025, 'n'), "too long"), std::length_error);
}

TEST_F(FileHelpers, ReadFileReturnsTheWholeFile)
{
    std::string binary = "bytes\0with\xFFzero";
    binary.push_back('\0');
    const auto file = board().write_board_file("/vq/factory", binary);
    const auto contents = read_file_to_byte_array(file.c_str());
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(std::string(contents->begin(), contents->end()), binary);

    const auto empty = board().write_board_file("/vq/empty", "");
    const auto nothing = read_file_to_byte_array(empty.c_str());
    // An empty file gives an optional that holds an empty array; a missing value is kept for
    // failures.
    ASSERT_TRUE(nothing.has_value());
    EXPECT_TRUE(nothing->empty());
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(FileHelpers, ReadFileOfAMissingFileLogsCannotOpen)
{
    const std::string file = path("/vq/missing");
    EXPECT_FALSE(read_file_to_byte_array(file.c_str()).has_value());
    EXPECT_THAT(log.lines(), ElementsAre("error: read_file_to_byte_array failed: cannot open " + file +
                                         " (No such file or directory)"));
}

TEST_F(FileHelpers, ReadFileReportsAFailedRead)
{
    const auto file = board().write_board_file("/vq/factory", "data");
    board().calls().fail("read", EIO);
    EXPECT_FALSE(read_file_to_byte_array(file.c_str()).has_value());
    EXPECT_THAT(log.lines(), ElementsAre("error: read_file_to_byte_array failed: Input/output error"));
}

TEST_F(FileHelpers, ReadFileOfASysfsFileReportsInsufficientData)
{
    // sysfs files report a size of a page but deliver only their text.
    const fs::path sysfs_file = "/sys/kernel/mm/transparent_hugepage/enabled";
    // The error_code overload does not throw when the file is absent, so a machine without it
    // skips the test.
    std::error_code error;
    if (fs::file_size(sysfs_file, error) != 4096 || error) {
        GTEST_SKIP() << "no sysfs file of page size at " << sysfs_file;
    }
    EXPECT_FALSE(read_file_to_byte_array(sysfs_file.c_str()).has_value());
    ASSERT_EQ(log.lines().size(), 1U);
    // The number of bytes delivered depends on the machine's kernel, so the texts on both sides of
    // it are matched separately.
    EXPECT_THAT(log.lines()[0], HasSubstr("error: read_file_to_byte_array failed: insufficient data ("));
    EXPECT_THAT(log.lines()[0], HasSubstr(" read, 4096 expected)"));
}

// Has no log member, so each test creates its own capture before it calls enable_swap.
class Swap : public os::testing::board_test {};

TEST_F(Swap, EnableSwapSwitchesOnTheLabelledPartition)
{
    testing::log_capture log;
    enable_swap();
    // Arguments are recorded as text, so the swap flags appear as "0".
    EXPECT_THAT(board().calls().calls("swapon"),
                ElementsAre(os::testing::recorded_call{"swapon", {os::board_path("/dev/disk/by-label/swap1"), "0"}}));
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(Swap, EnableSwapLogsAFailure)
{
    board().calls().fail("swapon", EPERM);
    testing::log_capture log;
    enable_swap();
    // One recorded call shows that a failed swapon is not tried again.
    EXPECT_EQ(board().calls().calls("swapon").size(), 1U);
    EXPECT_THAT(log.lines(), ElementsAre("error: swapon failed: Operation not permitted"));
}

}  // namespace
}  // namespace vq::stm32mp1
