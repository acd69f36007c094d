#include "usbtool/data_file.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace usbtool
