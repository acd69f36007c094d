#include "child_process.hpp"
#include "install_expectations.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace VQ::Testing {
namespace {

namespace fs = std::filesystem;

std::string contents(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> entries(fs::path const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// This process's environment without DESTDIR, which would move the
// installation out of the temporary prefix.
std::vector<std::string> environmentWithoutDestdir()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("DESTDIR="))
            variables.emplace_back(*variable);
    return variables;
}

// `cmake --install` of this build into a fresh prefix below the build folder.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = std::string(kPrefixParent) + "/prefix-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        prefix = pattern;
        const auto installed = GP::testing::runProgram(
            {kCMake, "--install", kBuildFolder, "--prefix", prefix.string()}, environmentWithoutDestdir());
        ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(prefix, ignored);
    }

    fs::path prefix;
};

TEST_F(InstallTest, TheProgramsGoToBinAndRunFromThere)
{
    const fs::path bin = prefix / kBinDir;
    EXPECT_EQ(entries(bin), std::set<std::string>(kPrograms.begin(), kPrograms.end()));
    for (auto const& program : kPrograms)
        EXPECT_EQ(::access((bin / program).c_str(), X_OK), 0) << program;

    const auto help = GP::testing::runProgram({(bin / "VQHex2bin").string(), "-h"}, environmentWithoutDestdir());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, ::testing::HasSubstr("Usage: VQHex2bin [OPTIONS] <parameter>"));
    EXPECT_EQ(help.err, "");
}

TEST_F(InstallTest, TheToolsManPagesGoToShareMan)
{
    std::set<std::string> expected;
    for (auto const& page : kManPages)
        expected.insert(fs::path(page).filename().string());
    const fs::path man = prefix / kManDir;
    ASSERT_EQ(entries(man), expected);
    for (auto const& page : kManPages)
        EXPECT_EQ(contents(man / fs::path(page).filename()), contents(page)) << page;
}

TEST_F(InstallTest, TheFirmwareImagesGoToShareWithTheirSizes)
{
    const fs::path firmware = prefix / kFirmwareDir;
    if (kFirmwareImages.empty()) {
        EXPECT_FALSE(fs::exists(firmware)) << "nothing was cross-built";
        return;
    }
    std::set<std::string> expected = {"sizes.txt"};
    for (auto const& image : kFirmwareImages)
        expected.insert(fs::path(image).filename().string());
    ASSERT_EQ(entries(firmware), expected);

    const std::string sizes = contents(firmware / "sizes.txt");
    EXPECT_EQ(sizes, contents(fs::path(kBuildFolder) / "firmware" / "sizes.txt"));
    std::istringstream lines(sizes);
    std::string line;
    std::getline(lines, line);
    EXPECT_THAT(line, ::testing::MatchesRegex(" *text\t *data\t *bss\t *dec\t *hex\tfilename"));
    for (auto const& image : kFirmwareImages) {
        const std::string name = fs::path(image).filename().string();
        EXPECT_EQ(contents(firmware / name), contents(image)) << name;
        ASSERT_TRUE(std::getline(lines, line)) << name;
        // text, data and bss of an image that holds code.
        EXPECT_THAT(line, ::testing::MatchesRegex(" *[1-9][0-9]*\t *[0-9]+\t *[0-9]+\t *[0-9]+\t *[0-9a-f]+\t" + name));
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

}  // namespace
}  // namespace VQ::Testing
