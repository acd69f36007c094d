#include "dfutool/image/replacing_file.hpp"

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace dfutool {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::TemporaryFolder;
using testing::writeBytes;

bool writeText(std::FILE* file, const char* text)
{
    return std::fputs(text, file) >= 0;
}

std::size_t entriesIn(const TemporaryFolder& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.path()), {}));
}

TEST(ReplaceFile, ReplacesAnExistingFileWithTheCompleteNewOne)
{
    TemporaryFolder folder;
    writeBytes(folder / "out", {'o', 'l', 'd', ' ', 'a', 'n', 'd', ' ', 'l', 'o', 'n', 'g'});
    EXPECT_EQ(replaceFile(folder / "out", [](std::FILE* file) { return writeText(file, "new"); }).result,
              ReplaceResult::eReplaced);
    EXPECT_EQ(readBytes(folder / "out"), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(entriesIn(folder), 1U);

    struct stat status {};
    ASSERT_EQ(stat((folder / "out").c_str(), &status), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "a new file gets the usual permissions";
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    TemporaryFolder folder;
    writeBytes(folder / "out", {'o', 'l', 'd'});
    EXPECT_EQ(replaceFile(folder / "out",
                          [](std::FILE* file) {
                              writeText(file, "half");
                              return false;
                          })
                  .result,
              ReplaceResult::eCannotWrite);
    EXPECT_EQ(readBytes(folder / "out"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(entriesIn(folder), 1U);
}

TEST(ReplaceFile, AFileThatCannotBeMadeIsToldWithItsReasonBeforeAnythingIsWritten)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "a-folder");
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {folder / "missing-folder/out", ENOENT},
        {folder / "a-folder", EISDIR},
    };
    for (const auto& c : cases) {
        bool called = false;
        const auto outcome = replaceFile(c.path, [&](std::FILE*) { return called = true; });
        EXPECT_EQ(outcome.result, ReplaceResult::eCannotCreate) << c.path;
        EXPECT_EQ(outcome.error, c.error) << c.path;
        EXPECT_FALSE(called) << c.path;
    }
    EXPECT_EQ(entriesIn(folder), 1U);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "a-folder"));
}

TEST(ReplaceFile, APipeIsWrittenDirectlyAndStaysAPipe)
{
    TemporaryFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A reader that is already there, so that opening for writing does not wait.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(replaceFile(pipe, [](std::FILE* file) { return writeText(file, "new"); }).result,
              ReplaceResult::eReplaced);
    char text[8] = {};
    EXPECT_EQ(read(reader, text, sizeof text), 3);
    EXPECT_STREQ(text, "new");
    close(reader);

    struct stat status {};
    ASSERT_EQ(stat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(entriesIn(folder), 1U);
}

}  // namespace
}  // namespace dfutool
