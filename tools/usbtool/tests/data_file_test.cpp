#include "usbtool/data_file.hpp"

#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <sstream>

namespace usbtool {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(USBToolDataFileTest, ReadsNumbersAndSkipsCommentWords)
{
    const struct {
        std::string text;
        bool valid;
        Bytes bytes;
    } cases[] = {
        {"0x01 #comment 0x02", true, {0x01, 0x02}},
        {"0x01 # comment 0x02", false, {0x01}},  // only the word "#" is a comment
        {"--note 255\n\t0XFF", false, {0xFF}},   // "0X" is no number
        {"0x0A 10 --", true, {10, 10}},
        {"", true, {}},
        {"256", false, {}},
        {"-1", false, {}},
        {"1,2", false, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        Bytes bytes;
        EXPECT_EQ(readDataFile(in, bytes), c.valid);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(USBToolDataFileTest, WritesSixteenBytesALineAndReadsThemBack)
{
    Bytes bytes(18);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(0xF0));
    std::ostringstream out;
    writeDataFile(out, bytes.data(), bytes.size());
    EXPECT_EQ(out.str(),
              "0xf0 0xf1 0xf2 0xf3 0xf4 0xf5 0xf6 0xf7 0xf8 0xf9 0xfa 0xfb 0xfc 0xfd 0xfe 0xff\n"
              "0x00 0x01 \n");

    std::istringstream in(out.str());
    Bytes read;
    EXPECT_TRUE(readDataFile(in, read));
    EXPECT_EQ(read, bytes);
}

TEST(USBToolDataFileTest, AFileThatCannotBeSavedIsToldWithTheSystemsReason)
{
    dfutool::testing::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "a-folder");
    const Bytes bytes{1, 2};
    const struct {
        std::string path;
        std::string report;
    } cases[] = {
        {folder / "a-folder", "\nError writing data to file '" + (folder / "a-folder") + "': is a folder\n"},
        {folder / "missing/out.txt",
         "\nError writing data to file '" + (folder / "missing/out.txt") + "': No such file or directory\n"},
        {folder / "out.txt", ""},
    };
    for (const auto& c : cases) {
        std::ostringstream report;
        EXPECT_EQ(saveDataFile(report, c.path, bytes.data(), bytes.size()), c.report.empty()) << c.path;
        EXPECT_EQ(report.str(), c.report);
    }
    const Bytes saved = dfutool::testing::readBytes(folder / "out.txt");
    EXPECT_EQ(std::string(saved.begin(), saved.end()), "0x01 0x02 \n");
}

}  // namespace
}  // namespace usbtool
