#include "kestrel2/segment/led_display_image.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace VQ::Kestrel2::Testing {
namespace {

std::uint16_t codeAt(LEDDisplayImage const& image, unsigned display, unsigned row, unsigned column)
{
    const unsigned index = 144 + display * 144 + (row * 8 + column) * 2;
    return std::uint16_t(image.bytes()[index] | image.bytes()[index + 1] << 8);
}

bool dotAt(LEDDisplayImage const& image, unsigned display, unsigned row, unsigned column)
{
    return (image.bytes()[row * 16 + 2 * column + 1] >> display & 1) != 0;
}

TEST(LEDDisplayImageTest, FontTable)
{
    struct Case {
        char ch;
        std::uint16_t code;
    };
    for (auto [ch, code] : {Case{'a', 0x18CF}, Case{'A', 0x18CF}, Case{'!', 0x0004}, Case{'0', 0x24FF},
                            Case{'Z', 0x2433}, Case{'`', 0x0100}, Case{'~', 0x1285}, Case{' ', 0}, Case{'\x7F', 0}}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(LEDDisplayImage::segmentCode(ch), code);
    }
}

TEST(LEDDisplayImageTest, SetCharacterStoresCodesAndDots)
{
    LEDDisplayImage image;
    image.setCharacter(0, 0, 0, 'a');
    EXPECT_EQ(image.bytes()[144], 0xCF);
    EXPECT_EQ(image.bytes()[145], 0x18);
    image.setCharacter(1, 8, 7, '!');
    EXPECT_EQ(image.bytes()[430], 0x04);
    EXPECT_EQ(image.bytes()[431], 0x00);
    image.setCharacter(1, 8, 6, '!');
    EXPECT_TRUE(dotAt(image, 1, 8, 6));

    auto before = image.bytes();
    image.setDirty(false);
    image.setCharacter(2, 0, 0, 'x');
    image.setCharacter(0, 9, 0, 'x');
    EXPECT_EQ(image.bytes(), before);
    EXPECT_FALSE(image.isDirty());
}

TEST(LEDDisplayImageTest, TextLinesFillRowsWithDots)
{
    LEDDisplayImage image;
    image.setCharacter(0, 2, 0, 'Q');  // cleared by the lines below
    std::istringstream in("#-=\n1.2_3\n..\n");
    EXPECT_TRUE(image.read(in));
    EXPECT_EQ(codeAt(image, 0, 0, 0), LEDDisplayImage::segmentCode('1'));
    EXPECT_TRUE(dotAt(image, 0, 0, 0));
    EXPECT_EQ(codeAt(image, 0, 0, 1), LEDDisplayImage::segmentCode('2'));
    EXPECT_FALSE(dotAt(image, 0, 0, 1));
    EXPECT_EQ(codeAt(image, 0, 1, 0), LEDDisplayImage::segmentCode('3'));
    EXPECT_EQ(codeAt(image, 0, 2, 0), 0);
    // Two dots without characters take blank cells of their own.
    EXPECT_TRUE(dotAt(image, 1, 0, 0));
    EXPECT_TRUE(dotAt(image, 1, 0, 1));
    EXPECT_EQ(image.bytes()[0] & 3, 3);
    EXPECT_EQ(image.bytes()[2] & 3, 2);
    EXPECT_EQ(image.bytes()[4] & 3, 1);
}

TEST(LEDDisplayImageTest, IndicatorRowsAndErrors)
{
    LEDDisplayImage image;
    std::istringstream in("[##]  [#########x\n12345678X\n12345678.\n");
    EXPECT_FALSE(image.read(in));  // every line breaks a rule
    EXPECT_EQ(image.bytes()[0] & 7, 4 | 3);  // row flag and first indicator of row 0
    EXPECT_EQ(image.bytes()[4] & 3, 0);
    EXPECT_EQ(image.bytes()[16] & 4, 4);     // "[" starts row 1 with its flag
    EXPECT_EQ(image.bytes()[16 + 15] & 3, 3);
    EXPECT_EQ(codeAt(image, 0, 0, 7), LEDDisplayImage::segmentCode('8'));

    std::istringstream bad("x");
    bad.setstate(std::ios::badbit);
    EXPECT_FALSE(image.read(bad));
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
