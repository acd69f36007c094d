#include "picdfu/image_record.hpp"

#include "uia/picture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace picdfu {
namespace {

namespace Display = VQ::Kestrel2::Display;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A picture whose pixels differ from column to column and row to row.
void paint(VQ::UIA::Picture& picture, std::int32_t width, std::int32_t height)
{
    ASSERT_TRUE(picture.setSize(width, height, true));
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x)
            picture.pixels()[y * width + x] = 0xFF000000U | static_cast<std::uint32_t>(x * 0x0201 + y * 0x100000);
    }
}

std::uint16_t bigEndian16(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1));
}

TEST(PicdfuImageRecord, HoldsTheTransferHeaderPixelsAndEndCommand)
{
    VQ::UIA::Picture picture;
    paint(picture, 3, 2);
    const Bytes record = appendImage(Display::kXRGB8, picture, 5);
    ASSERT_EQ(record.size(), 16U + 3 * 2 * 4 + 4);
    EXPECT_THAT(Bytes(record.begin(), record.begin() + 16),
                ElementsAre(0x84, 0x00, 5, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2));
    EXPECT_THAT(Bytes(record.end() - 4, record.end()), ElementsAre(0x40, 0x00, 5, 0x00));
    EXPECT_EQ(record.capacity(), record.size()) << "no memory left from the worst-case buffer";
}

TEST(PicdfuImageRecord, AnOddWidthGrowsForTwoPixelFormatsWithItsEdgeRepeated)
{
    VQ::UIA::Picture picture;
    paint(picture, 101, 3);

    const Bytes wide = appendImage(Display::kRGB565, picture, 0);
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(bigEndian16(wide, 12), 102);
    EXPECT_EQ(bigEndian16(wide, 14), 3);
    ASSERT_EQ(wide.size(), 16U + 102 * 3 * 2 + 4);
    for (std::size_t row = 0; row < 3; ++row) {
        const std::size_t rowStart = 16 + row * 102 * 2;
        EXPECT_EQ(bigEndian16(wide, rowStart + 101 * 2), bigEndian16(wide, rowStart + 100 * 2)) << row;
        EXPECT_NE(bigEndian16(wide, rowStart + 100 * 2), bigEndian16(wide, rowStart + 99 * 2)) << row;
    }

    const Bytes runLength = appendImage(Display::kRGB565RLE, picture, 0);
    ASSERT_FALSE(runLength.empty());
    EXPECT_EQ(bigEndian16(runLength, 12), 102);

    const Bytes eightBit = appendImage(Display::kXRGB8, picture, 0);
    EXPECT_EQ(bigEndian16(eightBit, 12), 101);
}

TEST(PicdfuImageRecord, AnEmptyOrUnencodablePictureGivesNoRecord)
{
    VQ::UIA::Picture empty;
    EXPECT_TRUE(appendImage(Display::kRGB565, empty, 0).empty());
    VQ::UIA::Picture picture;
    paint(picture, 2, 2);
    EXPECT_TRUE(appendImage(Display::kMonoColumns, picture, 0).empty());
}

TEST(PicdfuBlob, TheDirectoryPointsAtTheRecordsInOrder)
{
    EXPECT_THAT(composeBlob(0x07, {}), ElementsAre(0x07, 0x42, 0x6D, 0x69, 12, 0, 0, 0, 0, 0, 0, 0));

    const Bytes blob = composeBlob(0xFF, {{1, 2, 3}, {}, {4}});
    const Bytes expected{0xFF, 0x42, 0x6D, 0x69, 40, 0, 0, 0, 3, 0, 0, 0,  // magic, size, count
                         36,   0,    0,    0,    3,  0, 0, 0,              // first record
                         39,   0,    0,    0,    0,  0, 0, 0,              // empty record: where the next starts
                         39,   0,    0,    0,    1,  0, 0, 0,              // third record
                         1,    2,    3,    4};
    EXPECT_THAT(blob, ElementsAreArray(expected));
    EXPECT_EQ(blob.capacity(), blob.size() + 16) << "room for the suffix, no more";
}

TEST(PicdfuBlob, SizesAndOffsetsMustFitTheir32BitFields)
{
    EXPECT_EQ(blobSize(0, 0), 12U);
    EXPECT_EQ(blobSize(2, 100), 128U);
    EXPECT_EQ(blobSize(1, 0xFFFFFFFFULL - 20), 0xFFFFFFFFU);
    EXPECT_EQ(blobSize(1, 0xFFFFFFFFULL - 19), std::nullopt);
    EXPECT_EQ(blobSize(0x20000000, 0), std::nullopt);
    EXPECT_EQ(blobSize(0, 0xFFFFFFFFFFFFFFFFULL), std::nullopt);
}

}  // namespace
}  // namespace picdfu
