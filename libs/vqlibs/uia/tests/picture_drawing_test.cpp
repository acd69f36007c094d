/*
 * Tests drawing, clipping, resizing and copying of pictures, and the streamed form of their
 * properties. One table runs the pixel rules through each drawing operation, and the separate
 * tests after it look at geometry, mostly by turning a picture into rows of text and comparing its
 * shape. Those tests fill a picture with a known background first, because the shape is judged by
 * which pixels differ from it. Extreme coordinates are used on purpose, to show that sums past the
 * 32-bit range neither draw in the wrong place nor leave the array.
 */
#include "gp/stream/memory_stream.hpp"
#include "uia/picture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace VQ::UIA {
namespace {

using ::testing::ElementsAre;

// The array as rows of '.' (still `background`) and '#' (anything else).
std::vector<std::string> mask(const Picture& picture, uint32_t background)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < picture.height(); ++y) {
        std::string row;
        // A pixel drawn in the background colour counts as untouched, so the tests have to draw in
        // another colour. The coordinates are those of the array; the picture's origin does not
        // shift them.
        for (int32_t x = 0; x < picture.width(); ++x)
            row += picture.getPixel(x, y) == background ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

Picture& filled(Picture& picture, int32_t width, int32_t height, uint32_t argb)
{
    // The forced size makes the array fit exactly, and the clear wipes earlier drawing, so one
    // picture can be filled again between two checks.
    EXPECT_TRUE(picture.setSize(width, height, true));
    picture.clear(argb);
    return picture;
}

// Every pixel rule as one table: what is drawn, onto what, with which flags.
enum class Operation { SetPixel, DrawLine, FillRect, DrawRect, PutPicture };

// One row of the table; the two source flags matter only for PutPicture, and the other operations
// leave them false.
struct PixelCase {
    const char* name;
    Operation operation;
    bool opaqueTarget;     // of the target picture
    bool sourceAlpha;      // alpha flag of the source picture (putPicture)
    bool sourceOpaque;     // opaque-target flag of the source picture (putPicture)
    uint32_t source;
    uint32_t target;
    uint32_t expected;
};

class PixelRules : public ::testing::TestWithParam<PixelCase> {};

// Each operation is set up to touch only the pixel (1, 1), so that one expected value serves them
// all and (2, 1) must keep the target colour.
TEST_P(PixelRules, GiveTheExpectedPixel)
{
    const PixelCase& c = GetParam();
    Picture target;
    filled(target, 4, 4, c.target);
    target.setOpaqueTarget(c.opaqueTarget);
    switch (c.operation) {
    case Operation::SetPixel: target.setPixel(1, 1, c.source); break;
    // The end point (2, 1) is not drawn, which leaves a line of one pixel.
    case Operation::DrawLine: target.drawLine(1, 1, 2, 1, c.source); break;
    case Operation::FillRect: target.fillRect(1, 1, 1, 1, c.source); break;
    // All four sides of a 1 x 1 outline fall on the same pixel, which must still be blended just
    // once.
    case Operation::DrawRect: target.drawRect(1, 1, 1, 1, c.source); break;
    case Operation::PutPicture: {
        Picture source;
        filled(source, 1, 1, c.source);
        source.setAlpha(c.sourceAlpha);
        source.setOpaqueTarget(c.sourceOpaque);
        target.putPicture(1, 1, source, 0, nullptr);
        break;
    }
    }
    EXPECT_EQ(target.getPixel(1, 1), c.expected) << std::hex << target.getPixel(1, 1);
    EXPECT_EQ(target.getPixel(2, 1), c.target) << "neighbour";
}

// Alpha 0x80 is 128, so the weights are 128 for the source and 127 or 128 for the target,
// depending on the rule; results such as 0x7E, 0x7F and 0x80 tell the rules apart.
constexpr uint32_t kHalfRed = 0x80FF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Over a translucent target, 0x80FF0000 on 0x800000FF gives h = 127 * 128 = 16256 and alpha 128 +
// 16383 / 255 = 192 (0xC0). Red is (32640 + 96) / 192 = 170 (0xAA) and blue (16256 + 96) / 192 =
// 85 (0x55). Putting onto an opaque target weighs blue with 127 instead of 128, so 127 * 255 >> 8
// = 126 (0x7E), and the source's alpha 0x80 is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, PixelRules,
    ::testing::Values(
        PixelCase{"OpaqueColourIsStored", Operation::SetPixel, false, false, false, 0xFF123456, kBlue, 0xFF123456},
        PixelCase{"OverOnOpaque", Operation::SetPixel, false, false, false, kHalfRed, kBlue, 0xFF80007F},
        PixelCase{"OverOnTransparent", Operation::SetPixel, false, false, false, kHalfRed, 0, kHalfRed},
        PixelCase{"OverOnTranslucent", Operation::SetPixel, false, false, false, kHalfRed, 0x800000FF, 0xC0AA0055},
        PixelCase{"OpaqueTargetMixesAndClearsAlpha", Operation::SetPixel, true, false, false, kHalfRed, kBlue,
                  0x007F007F},
        PixelCase{"TransparentPointKeepsAPixelWithAlpha", Operation::SetPixel, false, false, false, 0x00123456,
                  0x80ABCDEF, 0x80ABCDEF},
        PixelCase{"TransparentPointZeroesAPixelWithoutAlpha", Operation::SetPixel, false, false, false, 0x00123456,
                  0x00ABCDEF, 0},
        PixelCase{"TransparentPointOnOpaqueTargetChangesNothing", Operation::SetPixel, true, false, false,
                  0x00123456, 0x00ABCDEF, 0x00ABCDEF},
        PixelCase{"LinePointsFollowSetPixel", Operation::DrawLine, false, false, false, 0x00123456, 0x00ABCDEF, 0},
        PixelCase{"LineOver", Operation::DrawLine, false, false, false, kHalfRed, kBlue, 0xFF80007F},
        PixelCase{"FillOver", Operation::FillRect, false, false, false, kHalfRed, kBlue, 0xFF80007F},
        PixelCase{"FillOnOpaqueTarget", Operation::FillRect, true, false, false, kHalfRed, kBlue, 0x007F007F},
        PixelCase{"TransparentFillChangesNothing", Operation::FillRect, false, false, false, 0x00123456, 0x00ABCDEF,
                  0x00ABCDEF},
        PixelCase{"OpaqueFillStores", Operation::FillRect, true, false, false, 0xFF123456, 0x00ABCDEF, 0xFF123456},
        PixelCase{"OutlineOver", Operation::DrawRect, false, false, false, kHalfRed, kBlue, 0xFF80007F},
        PixelCase{"TransparentOutlineChangesNothing", Operation::DrawRect, false, false, false, 0x00123456,
                  0x00ABCDEF, 0x00ABCDEF},
        PixelCase{"PutWithoutAlphaCopies", Operation::PutPicture, false, false, false, 0x00123456, kBlue, 0x00123456},
        PixelCase{"PutOver", Operation::PutPicture, false, true, false, kHalfRed, kBlue, 0xFF80007F},
        PixelCase{"PutOntoOpaqueTargetKeepsSourceAlpha", Operation::PutPicture, true, true, false, kHalfRed, kBlue,
                  0x807F007E},
        PixelCase{"PutOpaqueSourceKeepsSourceAlpha", Operation::PutPicture, false, true, true, kHalfRed, kBlue,
                  0x807F007E},
        PixelCase{"PutTransparentOntoOpaqueTargetKeepsTarget", Operation::PutPicture, true, true, false, 0x00123456,
                  kBlue, kBlue},
        PixelCase{"PutOpaqueOntoOpaqueTargetCopies", Operation::PutPicture, true, true, false, 0xFF123456, kBlue,
                  0xFF123456}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureSize, KeepsALargerArrayUnlessForced)
{
    Picture picture;
    ASSERT_TRUE(picture.setSize(4, 4, false));
    ASSERT_TRUE(picture.setSize(2, 2, false));
    // Capacity counts bytes, four for each pixel: 4 x 4 gives 64, and the smaller size goes on
    // using that array.
    EXPECT_EQ(picture.capacity(), 64U);
    EXPECT_EQ(picture.width(), 2);
    ASSERT_TRUE(picture.setSize(2, 2, true));
    // Forcing replaces the array by one of exactly 2 * 2 * 4 bytes.
    EXPECT_EQ(picture.capacity(), 16U);
    // With no clip rectangle set, the whole picture is reported as the clip.
    EXPECT_EQ(picture.clipRect(), (GP::Rect{0, 0, 2, 2}));
    EXPECT_FALSE(picture.clipRectSet());
}

TEST(PictureSize, RefusesSizesItCannotHoldAndKeepsThePicture)
{
    Picture picture;
    filled(picture, 3, 3, 0xFF000000);
    // 65536 x 65536 makes 2^32 pixels, which a 32-bit product would wrap to 0, and the largest
    // width times 2 still fits an unsigned 32-bit count but not once multiplied by 4 bytes.
    for (const auto& [width, height] : std::vector<std::pair<int32_t, int32_t>>{
             {-1, 4}, {4, -1}, {65536, 65536}, {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
             {std::numeric_limits<int32_t>::max(), 2}}) {
        EXPECT_FALSE(picture.setSize(width, height, true)) << width << " x " << height;
        // A refusal leaves both the old size and the old pixels in place.
        EXPECT_EQ(picture.width(), 3);
        EXPECT_EQ(picture.getPixel(2, 2), 0xFF000000U);
    }
}

TEST(PictureSize, LosingTheArrayMakesThePictureEmpty)
{
    Picture picture;
    filled(picture, 4, 4, 0xFF000000);
    // Unlike a refused size, 0 x 0 with force gives up the array and still returns false, so false
    // alone does not tell that the picture was kept.
    EXPECT_FALSE(picture.setSize(0, 0, true));
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(picture.height(), 0);
    // Drawing on an empty picture has to do nothing, and reading from it gives 0.
    picture.fillRect(0, 0, 4, 4, 0xFFFFFFFF);
    picture.setPixel(1, 1, 0xFFFFFFFF);
    EXPECT_EQ(picture.getPixel(1, 1), 0U);
}

TEST(PictureDrawing, FillRectWithNegativeWidthUnderClipping)
{
    Picture picture;
    filled(picture, 16, 16, 0);
    picture.setClipping(true);
    // A negative width reaches to the left: 10 - 5 = 5, so columns 5 to 9 are filled and column 10
    // is not.
    picture.fillRect(10, 10, -5, 3, 0xFFFFFFFF);
    const auto rows = mask(picture, 0);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(rows[y], y >= 10 && y <= 12 ? std::string(".....#####......") : std::string(16, '.')) << y;
}

TEST(PictureDrawing, NothingIsDrawnOutsideTheClipOrThePicture)
{
    Picture picture;
    filled(picture, 8, 6, 0);
    // Right and bottom are exclusive, which leaves columns 2 to 5 and rows 1 to 3.
    picture.setClipRect({2, 1, 6, 4});
    picture.setClipping(true);
    picture.fillRect(-100, -100, 1000, 1000, 0xFFFFFFFF);
    // This line runs inside the area already filled, so the mask can only reveal pixels that stray
    // outside the clip.
    picture.drawLine(-1000000, 2, 1000000, 2, 0xFF00FF00);
    EXPECT_THAT(mask(picture, 0), ElementsAre("........", "..####..", "..####..", "..####..", "........", "........"));

    // Without clipping the picture itself is the limit.
    picture.setClipping(false);
    const int32_t huge = std::numeric_limits<int32_t>::max();
    const int32_t tiny = std::numeric_limits<int32_t>::min();
    // 6 + huge does not fit in 32 bits; the fill must still end at the picture's edge and cover
    // columns 6 and 7 of rows 4 and 5.
    picture.fillRect(6, 4, huge, huge, 0x80FFFFFF);
    // The smallest width reaches far to the left of column 1, so only column 0 of the first row is
    // on the picture.
    picture.fillRect(1, 0, tiny, 1, 0xFFFFFFFF);
    // tiny + huge is -1, so this outline ends before the picture and leaves no mark.
    picture.drawRect(tiny, tiny, huge, huge, 0xFFFFFFFF);
    // The longest diagonal passes through (0, 0), (1, 1) and so on to (5, 5), and its length
    // exceeds the int32_t range.
    picture.drawLine(tiny, tiny, huge, huge, 0xFFFFFFFF);
    // Column 8 of row 0 would be column 0 of row 1 if only the array index were checked; the mask
    // shows that pixel untouched.
    picture.setPixel(8, 0, 0xFFFFFFFF);
    picture.setPixel(-1, 0, 0xFFFFFFFF);
    EXPECT_THAT(mask(picture, 0), ElementsAre("#.......", ".#####..", "..####..", "..####..", "....#.##", ".....###"));
}

TEST(PictureDrawing, OriginShiftsDrawingAndTheClipRectangle)
{
    Picture picture;
    filled(picture, 6, 4, 0);
    picture.setOrigin(2, 1);
    // The negative edges are cut to 0. The rectangle is relative to the origin, so 0..2 becomes
    // columns 2 and 3 and rows 1 and 2 of the array.
    picture.setClipRect({-5, -5, 2, 2});
    EXPECT_EQ(picture.clipRect(), (GP::Rect{0, 0, 2, 2}));
    picture.setClipping(true);
    // Starting at (-2, -1) cancels the origin, so the fill would cover the whole array if the clip
    // did not hold it back.
    picture.fillRect(-2, -1, 10, 10, 0xFFFFFFFF);
    EXPECT_THAT(mask(picture, 0), ElementsAre("......", "..##..", "..##..", "......"));
}

TEST(PictureDrawing, LinesStopBeforeTheirEndPoint)
{
    Picture picture;
    filled(picture, 6, 4, 0);
    // The line rises 3 rows in 5 columns: at x = 1 to 4 the exact rows 0.6, 1.2, 1.8 and 2.4 round
    // to 1, 1, 2 and 2.
    picture.drawLine(0, 0, 5, 3, 0xFFFFFFFF);
    picture.drawLine(4, 0, 4, 0, 0xFFFFFFFF);  // a point: nothing
    EXPECT_THAT(mask(picture, 0), ElementsAre("#.....", ".##...", "...##.", "......"));
    filled(picture, 6, 4, 0);
    // Drawn upwards, it is row 0 that is left out, since the end point depends on the direction.
    picture.drawLine(5, 3, 5, 0, 0xFFFFFFFF);
    EXPECT_THAT(mask(picture, 0), ElementsAre("......", ".....#", ".....#", ".....#"));
}

// A line cut by the picture's edge has the same pixels as the same line on
// a picture large enough to hold it whole.
TEST(PictureDrawing, ClippedLinesKeepTheirPixels)
{
    const std::vector<std::array<int32_t, 4>> lines = {
        {-37, -11, 50, 29}, {45, -20, -13, 33}, {-5, 17, 40, 2}, {3, 60, 9, -45}, {-60, 3, 60, 4}};
    for (const auto& [x0, y0, x1, y1] : lines) {
        Picture big;
        filled(big, 200, 200, 0);
        // The end points lie between -60 and 60, so with the origin in the middle of 200 x 200
        // every line fits whole.
        big.setOrigin(100, 100);
        big.drawLine(x0, y0, x1, y1, 0xFFFFFFFF);
        Picture small;
        filled(small, 20, 15, 0);
        small.drawLine(x0, y0, x1, y1, 0xFFFFFFFF);
        for (int32_t y = 0; y < 15; ++y) {
            // The large picture is read 100 further on in both directions, because `getPixel` does
            // not apply the origin. A line started afresh at the edge of the small picture would
            // round differently and fail here.
            for (int32_t x = 0; x < 20; ++x)
                ASSERT_EQ(small.getPixel(x, y), big.getPixel(x + 100, y + 100)) << x0 << "," << y0 << " " << x << "," << y;
        }
    }
}

TEST(PictureDrawing, OutlinesBlendEachPixelOnce)
{
    Picture picture;
    filled(picture, 5, 4, kBlue);
    picture.drawRect(4, 3, -4, -3, kHalfRed);  // normalised to (0, 0)-(4, 3)
    EXPECT_THAT(mask(picture, kBlue), ElementsAre("####.", "#..#.", "####.", "....."));
    // The list includes corners, where two sides meet. A second blend there would give 0xFFC0003F
    // instead of 0xFF80007F.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {0, 1}, {3, 2}, {1, 2}})
        EXPECT_EQ(picture.getPixel(x, y), 0xFF80007FU) << x << "," << y;
}

TEST(PicturePut, FramesOfAStrip)
{
    Picture strip;
    filled(strip, 6, 2, 0);
    // Each column carries its own number in the blue byte, so a copied pixel tells which column it
    // came from.
    for (int32_t x = 0; x < 6; ++x)
        strip.fillRect(x, 0, 1, 2, 0xFF000000u | static_cast<uint32_t>(x));
    strip.setFrameCount(3);
    strip.setFrameLayout(0);  // side by side

    Picture target;
    filled(target, 2, 2, 0);
    // Three frames in 6 columns are 2 wide each, so frame 1 is made of columns 2 and 3.
    target.putPicture(0, 0, strip, 1, nullptr);
    EXPECT_EQ(target.getPixel(0, 1), 0xFF000002U);
    EXPECT_EQ(target.getPixel(1, 0), 0xFF000003U);
    target.putPicture(0, 0, strip, 7, nullptr);  // limited to the last frame
    EXPECT_EQ(target.getPixel(0, 0), 0xFF000004U);
    // The rectangle counts from the frame's corner: column 1 of frame 1 is column 3 of the strip.
    const GP::Rect oneColumn{1, 0, 2, 2};
    target.putPicture(0, 0, strip, 1, &oneColumn);
    EXPECT_EQ(target.getPixel(0, 0), 0xFF000003U);

    strip.setFrameLayout(PictureProperties::kFramesStacked);
    // Stacked, the two frames are 6 x 1 each, and frame 1 is the row filled next.
    strip.setFrameCount(2);
    strip.fillRect(0, 1, 6, 1, 0xFFABCDEF);
    target.putPicture(0, 0, strip, 1, nullptr);
    EXPECT_EQ(target.getPixel(1, 0), 0xFFABCDEFU);
    EXPECT_EQ(target.getPixel(1, 1), 0xFF000005U);  // one row high: unchanged
    // The rectangle begins below the strip's two rows, and the target pixel is expected to read
    // the same as after the previous put.
    const GP::Rect beyond{0, 5, 6, 6};
    target.putPicture(0, 0, strip, 0, &beyond);
    EXPECT_EQ(target.getPixel(0, 0), 0xFFABCDEFU);
}

TEST(PicturePut, ReadsAndWritesOnlyInsideBothPictures)
{
    Picture source;
    filled(source, 3, 3, 0xFF111111);
    source.setPixel(0, 0, 0xFF999999);
    Picture target;
    filled(target, 4, 4, 0);
    const GP::Rect outside{-2, -2, 10, 10};
    // The rectangle's corner (-2, -2) goes to (1, 1), so source pixel (0, 0) goes to (3, 3).
    // Cutting the rectangle has to move the destination along with it.
    target.putPicture(1, 1, source, 0, &outside);
    EXPECT_THAT(mask(target, 0), ElementsAre("....", "....", "....", "...#"));
    EXPECT_EQ(target.getPixel(3, 3), 0xFF999999U);

    filled(target, 4, 4, 0);
    // Two columns fall off the left and the third row off the bottom, so only source column 2
    // arrives, in rows 2 and 3.
    target.putPicture(-2, 2, source, 0, nullptr);
    target.putPicture(1000, 0, source, 0, nullptr);
    EXPECT_THAT(mask(target, 0), ElementsAre("....", "....", "#...", "#..."));
}

TEST(PicturePut, OntoItselfReadsBeforeWriting)
{
    Picture picture;
    filled(picture, 4, 1, 0);
    for (int32_t x = 0; x < 4; ++x)
        picture.setPixel(x, 0, 0xFF000000u | static_cast<uint32_t>(x));
    const GP::Rect firstThree{0, 0, 3, 1};
    // Source and destination overlap by two pixels. Copying in place from left to right would
    // spread pixel 0 over the whole row, and pixel 3 would read 0xFF000000.
    picture.putPicture(1, 0, picture, 0, &firstThree);
    EXPECT_EQ(picture.getPixel(1, 0), 0xFF000000U);
    EXPECT_EQ(picture.getPixel(3, 0), 0xFF000002U);
}

TEST(PictureShape, FlipsVertically)
{
    Picture picture;
    filled(picture, 2, 3, 0);
    // With three rows the middle one has no partner and stays where it is.
    picture.fillRect(0, 0, 2, 1, 0xFFFFFFFF);
    picture.flipVertically();
    EXPECT_THAT(mask(picture, 0), ElementsAre("..", "..", "##"));
}

TEST(PictureProperties, StreamAndReadBack)
{
    PictureProperties properties;
    properties.setAlpha(true);
    properties.setFrameLayoutFromIndex(2);
    properties.setFrameCount(5);
    properties.setFlag0(true);
    properties.setFlag1(true);
    // Clearing flag 0 after both were set leaves 3 & ~1 = 2, so the flags must not disturb each
    // other.
    properties.setFlag0(false);
    properties.setValue(3, 0xDEADBEEF);

    GP::MemoryStream stream(GP::GrowableBuffer{0, 1});
    properties.write(stream);
    const GP::MemoryStorage& storage = stream.memoryStorage();
    const std::vector<uint8_t> bytes(storage.data(), storage.data() + storage.size());
    // Little-endian, 33 bytes: version 1, one byte for alpha, layout 3 (index 2 plus 1), count 5,
    // flags 2, then three zero values and 0xDEADBEEF.
    EXPECT_THAT(bytes, ElementsAre(1, 0, 0, 0, 1, 3, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0xEF, 0xBE, 0xAD, 0xDE));

    // Counts the notifications, to show that reading all the fields reports a single change.
    struct Counting : PictureProperties {
        int changes = 0;
        void changed() override { ++changes; }
    } copy;
    // Writing left the position at the end, so it has to go back before the same bytes can be
    // read.
    stream.storage()->seek64(0, GP::IStorage::eOriginBegin);
    copy.read(stream);
    EXPECT_EQ(copy.changes, 1);
    EXPECT_TRUE(copy.alpha());
    EXPECT_EQ(copy.frameLayout(), 3);
    EXPECT_EQ(copy.frameCount(), 5);
    EXPECT_EQ(copy.flags(), 2);
    EXPECT_EQ(copy.value(3), 0xDEADBEEFU);
}

}  // namespace
}  // namespace VQ::UIA
