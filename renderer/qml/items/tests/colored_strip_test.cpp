/*
 * Checks that premultipliedRgba scales red, green and blue by alpha, drops the fraction, and packs
 * red into the lowest byte of the word and alpha into the highest.
 */
#include "qml/items/colored_strip.hpp"

#include <QColor>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

TEST(PremultipliedRgba, BytesRedFirstPremultipliedAndTruncated)
{
    struct Case {
        QColor color;
        unsigned red, green, blue, alpha;
    };
    const Case cases[] = {
        {QColor("#FBD91A"), 0xFB, 0xD9, 0x1A, 0xFF},
        {QColor(255, 255, 255), 255, 255, 255, 255},
        // 78.4, 39.2 and 19.6 (not rounded up to 20).
        {QColor(200, 100, 50, 100), 78, 39, 19, 100},
        {QColor(255, 0, 0, 1), 1, 0, 0, 1},
        {QColor(10, 200, 30, 0), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // HexArgb puts the alpha into the trace, so a failing byte can be matched to its case.
        SCOPED_TRACE(c.color.name(QColor::HexArgb).toStdString());
        const std::uint32_t word = premultipliedRgba(c.color);
        EXPECT_EQ(word & 0xFFu, c.red);
        EXPECT_EQ((word >> 8) & 0xFFu, c.green);
        EXPECT_EQ((word >> 16) & 0xFFu, c.blue);
        EXPECT_EQ(word >> 24, c.alpha);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
