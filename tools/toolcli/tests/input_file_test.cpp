#include "toolcli/input_file.hpp"

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace toolcli {
namespace {

TEST(InputFile, OnlyAFileThatOpensForReadingPasses)
{
    const dfutool::testing::TemporaryFolder folder;
    dfutool::testing::writeText(folder / "empty.txt", "");
    dfutool::testing::writeText(folder / "script.lua", "print(1)\n");
    std::filesystem::create_directory(folder / "folder.lua");
    const std::string missing = folder / "missing.lua";
    const std::string folderPath = folder / "folder.lua";
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {folder / "script.lua", ""},
        {folder / "empty.txt", ""},
        {missing, "-> ERROR: failed to open '" + missing + "'. (No such file or directory)\n"},
        {folderPath, "-> ERROR: '" + folderPath + "' is a folder.\n"},
        {"", "-> ERROR: failed to open ''. (No such file or directory)\n"},
    };
    for (auto const& c : cases) {
        std::ostringstream errors;
        EXPECT_EQ(checkInputFile(c.path, errors), c.error.empty()) << c.path;
        EXPECT_EQ(errors.str(), c.error);
    }
    EXPECT_EQ(whyUnreadable(missing)->reason, "No such file or directory");
    EXPECT_EQ(whyUnreadable(folderPath)->reason, "is a folder");
}

}  // namespace
}  // namespace toolcli
