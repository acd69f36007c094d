/*
 * Checks the two combiner functors and the inverting line processor pixel by pixel. Each combiner
 * case puts one source pixel into the middle of a three pixel row, so that the result and both
 * neighbours can be compared. The expected colours follow the integer rounding of the pixel rules,
 * so a change of rounding shows up here.
 */
#include "uia/line_processor.hpp"
#include "uia/picture.hpp"
#include "uia/picture_combiner.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace VQ::UIA {
namespace {

constexpr uint32_t kHalfRed = 0x80FF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

Picture& filled(Picture& picture, int32_t width, int32_t height, uint32_t argb)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(picture.setSize(width, height, true));
    picture.clear(argb);
    return picture;
}

enum class Functor { BlendUsingAlpha, DyeUsingAlphaMask };

struct CombinerCase {
    const char* name;
    Functor functor;
    bool opaqueTarget;
    // Null stands for no dye; otherwise it points to a constant that lives as long as the test
    // table.
    const uint32_t* dye;  // the caller data
    uint32_t source;
    uint32_t target;
    uint32_t expected;
};

class Combiners : public ::testing::TestWithParam<CombinerCase> {};

// One source pixel combined into the middle of a 3 x 1 target; the source's
// alpha flag is clear, so that only the functor decides.
TEST_P(Combiners, GiveTheExpectedPixel)
{
    const CombinerCase& c = GetParam();
    Picture source;
    filled(source, 1, 1, c.source);
    Picture target;
    filled(target, 3, 1, c.target);
    target.setOpaqueTarget(c.opaqueTarget);
    // Right and bottom are exclusive, so this covers the single source pixel.
    const GP::Rect whole{0, 0, 1, 1};
    if (c.functor == Functor::BlendUsingAlpha)
        PictureCombiner<PictureCombinerFunctors::BlendUsingAlpha>(target, c.dye).combine(source, whole, 1, 0);
    else
        PictureCombiner<PictureCombinerFunctors::DyeUsingAlphaMask>(target, c.dye).combine(source, whole, 1, 0);
    EXPECT_EQ(target.getPixel(1, 0), c.expected) << std::hex << target.getPixel(1, 0);
    EXPECT_EQ(target.getPixel(0, 0), c.target) << "neighbour";
    EXPECT_EQ(target.getPixel(2, 0), c.target) << "neighbour";
}

constexpr uint32_t kGreenDye = kGreen;
constexpr uint32_t kHalfGreenDye = 0x8000FF00;

// Half red over blue has alpha 128: red is (128 * 255 + 127) / 255 = 128 and blue (127 * 255 +
// 127) / 255 = 127, hence 0xFF80007F. On an opaque target both channels are 128 * 255 >> 8 = 127
// and the alpha byte becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Combiners,
    ::testing::Values(
        // Blended although the source's alpha flag would make putPicture copy.
        CombinerCase{"BlendIgnoresTheAlphaFlag", Functor::BlendUsingAlpha, false, nullptr, kHalfRed, kBlue,
                     0xFF80007F},
        CombinerCase{"BlendOntoOpaqueTarget", Functor::BlendUsingAlpha, true, nullptr, kHalfRed, kBlue, 0x007F007F},
        CombinerCase{"BlendOpaqueSourceStores", Functor::BlendUsingAlpha, false, nullptr, 0xFF123456, kBlue,
                     0xFF123456},
        // The mask's colour does not count, only its alpha.
        CombinerCase{"DyeThroughHalfMask", Functor::DyeUsingAlphaMask, false, &kGreenDye, 0x80FF00FF, kBlue,
                     0xFF00807F},
        CombinerCase{"DyeThroughFullMaskStoresTheDye", Functor::DyeUsingAlphaMask, false, &kGreenDye, 0xFF123456,
                     kBlue, kGreen},
        CombinerCase{"DyeAlphaScalesWithTheMask", Functor::DyeUsingAlphaMask, false, &kHalfGreenDye, 0xFF000000,
                     kBlue, 0xFF00807F},
        CombinerCase{"EmptyMaskKeepsTheTarget", Functor::DyeUsingAlphaMask, false, &kGreenDye, 0x00FFFFFF, kBlue,
                     kBlue},
        CombinerCase{"NoDyeDrawsNothing", Functor::DyeUsingAlphaMask, false, nullptr, 0xFFFFFFFF, kBlue, kBlue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvertingLines, InvertColoursUpToTheEndPointAndKeepAlpha)
{
    Picture picture;
    filled(picture, 4, 2, 0x80123456);
    // The processor gets the raw pixel pointer and the row width, so the picture must keep its
    // array while lines run.
    LineProcessor<InvertPixelProcessor> line({picture.pixels(), picture.width()});
    const GP::Rect whole{0, 0, 4, 2};
    line.run(0, 0, 3, 0, whole);
    // 0x123456 inverted is 0xEDCBA9; the alpha byte 0x80 stays.
    EXPECT_EQ(picture.getPixel(0, 0), 0x80EDCBA9U);
    EXPECT_EQ(picture.getPixel(2, 0), 0x80EDCBA9U);
    EXPECT_EQ(picture.getPixel(3, 0), 0x80123456U);
    EXPECT_EQ(picture.getPixel(0, 1), 0x80123456U);

    // Inverting the same points again restores them; points outside the
    // area are left alone.
    line.run(0, 0, 3, 0, GP::Rect{1, 0, 4, 2});
    // Point 0 lies left of the area, which starts at column 1, so it stays inverted from the first
    // run.
    EXPECT_EQ(picture.getPixel(0, 0), 0x80EDCBA9U);
    EXPECT_EQ(picture.getPixel(1, 0), 0x80123456U);
}

}  // namespace
}  // namespace VQ::UIA
