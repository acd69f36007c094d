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
    const struct {
        std::string path;
        bool readable;
    } cases[] = {
        {folder / "script.lua", true},
        {folder / "empty.txt", true},
        {folder / "missing.lua", false},
        {folder / "folder.lua", false},
        {"", false},
    };
    for (auto const& c : cases) {
        std::ostringstream errors;
        EXPECT_EQ(checkInputFile(c.path, errors), c.readable) << c.path;
        EXPECT_EQ(errors.str(), c.readable ? "" : "-> ERROR: failed to open '" + c.path + "'.\n");
    }
}

}  // namespace
}  // namespace toolcli
