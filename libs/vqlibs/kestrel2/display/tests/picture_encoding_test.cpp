#include "kestrel2/display/data_format.hpp"
#include "kestrel2/display/picture_encoding.hpp"
#include "uia/picture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace VQ::Kestrel2::Display {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t A = 0xFF102030, B = 0xFF405060, C = 0xFF708090;
// RGB-565 units: red F800, blue 001F.
constexpr std::uint32_t Red = 0xFFF80000, Blue = 0xFF0000F8;

std::unique_ptr<UIA::Picture> pictureOf(const Rows& rows)
{
    auto picture = std::make_unique<UIA::Picture>();
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = static_cast<std::int32_t>(rows.front().size());
    EXPECT_TRUE(picture->setSize(width, height, true));
    for (std::int32_t y = 0; y < height; ++y)
        std::copy(rows[y].begin(), rows[y].end(), picture->pixels() + y * width);
    return picture;
}

struct EncodingCase {
    const char* name;
    DataFormat format;
    Rows current;
    Rows previous;  // empty: a complete encoding
    int x, y, width, height;  // width -1: the whole picture
    unsigned capacity;
    bool result;
    Bytes bytes;  // what the cursor passed over
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<EncodingCase>& encodingCases()
{
    static const std::vector<EncodingCase> cases = {
        {"RunLengthRepeatThenLiteral", kRGB8RLE, {{A, A, A, A, B}}, {}, 0, 0, -1, 0, 64, true,
         {0x01, 0, 0, 4, 0xFF, 0x10, 0x20, 0x30, 0x00, 0, 0, 1, 0xFF, 0x40, 0x50, 0x60, 0x03, 0, 0, 0}},
        {"RunLengthTwoEqualUnitsStayLiteral", kRGB8RLE, {{A, B, B}}, {}, 0, 0, -1, 0, 64, true,
         {0x00, 0, 0, 3, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF, 0x40, 0x50, 0x60, 0x03, 0, 0, 0}},
        {"RunLengthLiteralThenRepeat", kRGB8RLE, {{A, B, C, C, C}}, {}, 0, 0, -1, 0, 64, true,
         {0x00, 0, 0, 2, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x01, 0, 0, 3, 0xFF, 0x70, 0x80, 0x90, 0x03,
          0, 0, 0}},
        {"RunLengthRunsCrossRows", kRGB8RLE, {{B, A}, {A, A}}, {}, 0, 0, -1, 0, 64, true,
         {0x00, 0, 0, 1, 0xFF, 0x40, 0x50, 0x60, 0x01, 0, 0, 3, 0xFF, 0x10, 0x20, 0x30, 0x03, 0, 0, 0}},
        {"IncrementalNothingChanged", kRGB8RLE, {{A, B}, {C, A}}, {{A, B}, {C, A}}, 0, 0, -1, 0, 64, false, {}},
        {"IncrementalOnlyTheLastPixelChanged", kRGB8RLE, {{A, B}, {C, B}}, {{A, B}, {C, A}}, 0, 0, -1, 0, 64, true,
         {0x02, 0, 0, 3, 0x00, 0, 0, 1, 0xFF, 0x40, 0x50, 0x60, 0x03, 0, 0, 0}},
        {"IncrementalSkipThenRepeat", kRGB8RLE, {{A, A, B, B, B}}, {{A, A, A, A, A}}, 0, 0, -1, 0, 64, true,
         {0x02, 0, 0, 2, 0x01, 0, 0, 3, 0xFF, 0x40, 0x50, 0x60, 0x03, 0, 0, 0}},
        {"IncrementalSkipsCrossRowsAndPrecedeTheEnd", kRGB8RLE, {{A, A, A, A}, {A, B, A, A}},
         {{A, A, A, A}, {A, A, A, A}}, 0, 0, -1, 0, 64, true,
         {0x02, 0, 0, 5, 0x00, 0, 0, 1, 0xFF, 0x40, 0x50, 0x60, 0x02, 0, 0, 2, 0x03, 0, 0, 0}},
        {"IncrementalLoneUnchangedUnitsStayLiteral", kRGB8RLE, {{A, C, A}}, {{A, A, A}}, 0, 0, -1, 0, 64, true,
         {0x00, 0, 0, 3, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0x70, 0x80, 0x90, 0xFF, 0x10, 0x20, 0x30, 0x03, 0, 0, 0}},
        {"TwoPixelUnitsRepeat", kRGB565RLE, {{Red, Blue, Red, Blue, Red, Blue}}, {}, 0, 0, -1, 0, 64, true,
         {0x01, 0, 0, 3, 0xF8, 0x00, 0x00, 0x1F, 0x03, 0, 0, 0}},
        {"TwoPixelUnitsStayLiteral", kBGR565RLE, {{Red, Blue, Red, Blue}}, {}, 0, 0, -1, 0, 64, true,
         {0x00, 0, 0, 2, 0x00, 0x1F, 0xF8, 0x00, 0x00, 0x1F, 0xF8, 0x00, 0x03, 0, 0, 0}},
        {"TwoPixelUnitsNeedAnEvenX", kRGB565RLE, {{Red, Blue, Red, Blue, Red, Blue}}, {}, 1, 0, 4, 1, 64, false, {}},
        {"TwoPixelUnitsNeedAnEvenWidth", kRGB565RLE, {{Red, Blue, Red, Blue, Red, Blue}}, {}, 0, 0, 5, 1, 64, false,
         {}},
        {"RunLengthOfAnEmptyRectangle", kRGB8RLE, {{A}}, {}, 0, 0, 0, 1, 64, false, {}},
        {"RunLengthEndingExactlyAtTheCapacity", kRGB8RLE, {{A, B}}, {}, 0, 0, -1, 0, 16, true,
         {0x00, 0, 0, 2, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x03, 0, 0, 0}},
        {"RunLengthCapacityRoundsDownTo4", kRGB8RLE, {{A, B}}, {}, 0, 0, -1, 0, 15, false, {}},
        {"RunLengthWithoutRoomForTheEnd", kRGB8RLE, {{A, B}}, {}, 0, 0, -1, 0, 12, false, {}},
        {"RunLengthOfASubRectangle", kRGB8RLE, {{C, C, C}, {C, A, B}}, {}, 1, 1, 2, 1, 64, true,
         {0x00, 0, 0, 2, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x03, 0, 0, 0}},
        {"PlainExactlyFillingTheCapacity", kRGB565, {{Red, Blue}, {Blue, Red}}, {}, 0, 0, -1, 0, 8, true,
         {0xF8, 0x00, 0x00, 0x1F, 0x00, 0x1F, 0xF8, 0x00}},
        {"PlainOverTheCapacity", kRGB565, {{Red, Blue}, {Blue, Red}}, {}, 0, 0, -1, 0, 7, false, {}},
        {"PlainPaddedToAMultipleOf4", kBGR565, {{Red, Blue, Red}}, {}, 0, 0, -1, 0, 8, true,
         {0x00, 0x1F, 0xF8, 0x00, 0x00, 0x1F, 0x00, 0x00}},
        {"PlainIgnoresPrevious", kARGB8, {{A}}, {{A}}, 0, 0, -1, 0, 4, true, {0xFF, 0x10, 0x20, 0x30}},
        {"CustomHasNoPixelData", kCustom, {{A}}, {}, 0, 0, -1, 0, 0, true, {}},
        {"MonoFormatsAreNotEncodedHere", kMonoColumns, {{A}}, {}, 0, 0, -1, 0, 64, false, {}},
        {"UnknownRunLengthCode", static_cast<DataFormat>(0x70), {{A}}, {}, 0, 0, -1, 0, 64, false, {}},
        {"RectangleOutsideThePicture", kRGB8RLE, {{A, B}}, {}, 1, 0, 2, 1, 64, false, {}},
        {"PlainRectangleOutsideThePicture", kXRGB8, {{A, B}}, {}, -1, 0, 2, 1, 64, false, {}},
        {"PreviousOfAnotherSize", kRGB8RLE, {{A, B}}, {{A, B, C}}, 0, 0, -1, 0, 64, false, {}},
    };
    return cases;
}

class PictureEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(PictureEncoding, WritesTheExpectedBytes)
{
    const EncodingCase& c = GetParam();
    const auto current = pictureOf(c.current);
    const auto previous = c.previous.empty() ? nullptr : pictureOf(c.previous);
    const int width = c.width < 0 ? current->width() : c.width;
    const int height = c.width < 0 ? current->height() : c.height;
    // Exactly `capacity` bytes, so that ASan catches a write past them.
    const auto buffer = std::make_unique<std::uint8_t[]>(c.capacity);
    std::uint8_t* cursor = buffer.get();
    EXPECT_EQ(encodePicture(*current, c.x, c.y, width, height, c.format, cursor, c.capacity, previous.get()),
              c.result);
    EXPECT_THAT(Bytes(buffer.get(), cursor), ::testing::ElementsAreArray(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureEncoding, ::testing::ValuesIn(encodingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureEncodingOrigin, RectanglesAreInDrawingCoordinates)
{
    const auto current = pictureOf({{C, C, C}, {C, A, B}});
    const auto previous = pictureOf({{A, A, A}, {B, A, A}});
    current->setOrigin(1, 1);
    previous->setOrigin(-1, 0);
    std::uint8_t buffer[64];
    std::uint8_t* cursor = buffer;
    // Current (0, 0) is array pixel (1, 1); previous (0, 0) is array (−1, 0),
    // outside its array.
    EXPECT_FALSE(encodePicture(*current, 0, 0, 2, 1, kRGB8RLE, cursor, sizeof buffer, previous.get()));
    previous->setOrigin(0, 1);
    // Previous row 1 read from array column 0: B A against current A B.
    ASSERT_TRUE(encodePicture(*current, 0, 0, 2, 1, kRGB8RLE, cursor, sizeof buffer, previous.get()));
    EXPECT_THAT(Bytes(buffer, cursor), ::testing::ElementsAre(0x00, 0, 0, 2, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0x40,
                                                              0x50, 0x60, 0x03, 0, 0, 0));
}

TEST(PictureEncodingLongRuns, RecordsSplitAtTheLargestCount)
{
    // 0xFFFFFF + 1 equal pixels: one full repeat record, then a literal of 1.
    constexpr std::int32_t kWidth = 4096, kHeight = 4096;
    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(kWidth, kHeight, true));
    picture.clear(A);
    std::vector<std::uint8_t> buffer(64);
    std::uint8_t* cursor = buffer.data();
    ASSERT_TRUE(encodePicture(picture, 0, 0, kWidth, kHeight, kRGB8RLE, cursor, 64, nullptr));
    EXPECT_THAT(Bytes(buffer.data(), cursor),
                ::testing::ElementsAre(0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x20, 0x30, 0x00, 0, 0, 1, 0xFF, 0x10,
                                       0x20, 0x30, 0x03, 0, 0, 0));
}

std::uint16_t converted16(std::uint32_t argb, DataFormat format)
{
    std::uint8_t bytes[4] = {};
    std::uint8_t* out = bytes;
    convertPixel(argb, format, out);
    EXPECT_EQ(out - bytes, 2);
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

TEST(PixelConversion, EveryFormatsUnit)
{
    constexpr std::uint32_t P = 0x80C8A4F0;  // A 80, R C8, G A4, B F0
    const struct {
        DataFormat format;
        Bytes bytes;
    } cases[] = {
        {kXRGB8, {0xFF, 0xC8, 0xA4, 0xF0}}, {kRGBX8, {0xC8, 0xA4, 0xF0, 0xFF}}, {kARGB8, {0x80, 0xC8, 0xA4, 0xF0}},
        {kRGBA8, {0xC8, 0xA4, 0xF0, 0x80}}, {kXBGR8, {0xFF, 0xF0, 0xA4, 0xC8}}, {kBGRX8, {0xF0, 0xA4, 0xC8, 0xFF}},
        {kABGR8, {0x80, 0xF0, 0xA4, 0xC8}}, {kBGRA8, {0xF0, 0xA4, 0xC8, 0x80}},
        // R5 25, G5 20, B5 30, G6 41, A1 1
        {kRGB5R, {0x66, 0x9E}},  // 0 11001 10100 11110
        {kRGB5L, {0xCD, 0x3C}},  // 11001 10100 111100
        {kARGB5, {0xE6, 0x9E}},  // 1 11001 10100 11110
        {kRGBA5, {0xCD, 0x3D}},  // 11001 10100 11110 1
        {kBGR5R, {0x7A, 0x99}},  // 0 11110 10100 11001
        {kBGR5L, {0xF5, 0x32}},  // 11110 10100 110010
        {kABGR5, {0xFA, 0x99}},  // 1 11110 10100 11001
        {kBGRA5, {0xF5, 0x33}},  // 11110 10100 11001 1
        {kRGB565, {0xCD, 0x3E}},  // 11001 101001 11110
        {kBGR565, {0xF5, 0x39}},  // 11110 101001 11001
        {kRGB8RLE, {0xFF, 0xC8, 0xA4, 0xF0}}, {kRGB565RLE, {0xCD, 0x3E}}, {kBGR565RLE, {0xF5, 0x39}},
        {kCustom, {}}, {kMonoRows, {}},
    };
    for (const auto& c : cases) {
        std::uint8_t bytes[4] = {};
        std::uint8_t* out = bytes;
        convertPixel(P, c.format, out);
        EXPECT_THAT(Bytes(bytes, out), ::testing::ElementsAreArray(c.bytes)) << int{c.format};
    }
    EXPECT_EQ(converted16(0x00FFFFFF, kRGBA5), 0xFFFE);
    EXPECT_EQ(converted16(0xFF000000, kRGBA5), 0x0001);
}

TEST(DataFormats, LayoutsAndNames)
{
    const struct {
        DataFormat format;
        bool known;
        unsigned bytes, pixels;
        bool alpha;
        const char* name;
    } cases[] = {
        {kMonoColumns, true, 1, 8, false, "MONO-C"}, {kMonoRows, true, 1, 8, false, "MONO-R"},
        {kCustom, false, 0, 1, false, "unknown (0x09)"}, {kXRGB8, true, 4, 1, false, "RGB-8"},
        {kRGBX8, true, 4, 1, false, "RGB-8"}, {kBGRA8, true, 4, 1, true, "BGRA-8"},
        {kXBGR8, true, 4, 1, false, "BGR-8"}, {kBGRX8, true, 4, 1, false, "BGR-8"},
        {kRGBA5, true, 2, 1, true, "RGBA-5"}, {kBGR565, true, 2, 1, false, "BGR-565"},
        {kRGB8RLE, true, 4, 1, false, "RGB-8-RLE"}, {kRGB565RLE, true, 2, 1, false, "RGB-565-RLE"},
        {kBGR565RLE, true, 2, 1, false, "BGR-565-RLE"}, {static_cast<DataFormat>(0xAB), false, 0, 1, false,
                                                          "unknown (0xab)"},
    };
    for (const auto& c : cases) {
        unsigned bytes = 99, pixels = 99;
        bool alpha = true;
        EXPECT_EQ(formatLayout(c.format, bytes, pixels, alpha), c.known) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_EQ(pixels, c.pixels) << c.name;
        EXPECT_EQ(alpha, c.alpha) << c.name;
        std::ostringstream name;
        dataFormatName(name, c.format);
        EXPECT_EQ(name.str(), c.name);
    }
}

TEST(DataFormats, AlignRect)
{
    const struct {
        DataFormat format;
        GP::Rect in, out;
    } cases[] = {
        {kRGB565, {3, 5, 10, 9}, {2, 5, 10, 9}},
        {kMonoColumns, {3, 5, 10, 9}, {3, 0, 10, 16}},
        {kMonoRows, {3, 5, 10, 9}, {0, 5, 16, 9}},
        {kRGB5R, {4, 0, 7, 1}, {4, 0, 8, 1}},
        {kBGR565RLE, {3, 0, 6, 1}, {2, 0, 6, 1}},
        {kRGB8RLE, {3, 5, 10, 9}, {3, 5, 10, 9}},
        {kXRGB8, {3, 5, 10, 9}, {3, 5, 10, 9}},
    };
    for (const auto& c : cases) {
        GP::Rect rect = c.in;
        alignRect(rect, c.format);
        EXPECT_EQ(rect, c.out) << int{c.format};
    }
    GP::Rect full{0, 0, 128, 64}, partial{0, 3, 128, 17};
    int count = 0;
    alignMonoRect(full, count);
    EXPECT_EQ(full, (GP::Rect{0, 0, 128, 64}));
    EXPECT_EQ(count, 1024);
    alignMonoRect(partial, count);
    EXPECT_EQ(partial, (GP::Rect{0, 0, 128, 24}));
    EXPECT_EQ(count, 384);
}

TEST(MonoPacking, ColumnsAndRows)
{
    constexpr std::uint32_t K = 0xFF000000, W = 0xFFFFFFFF;
    Rows rows(8, std::vector<std::uint32_t>(10, W));
    rows[0][0] = rows[7][0] = rows[2][1] = rows[0][9] = K;
    const auto picture = pictureOf(rows);
    Bytes columns, packedRows;
    ASSERT_TRUE(encodeMonoColumns(*picture, 2, {0, 3, 2, 8}, columns));
    EXPECT_THAT(columns, ::testing::ElementsAre(0x81, 0x04));
    ASSERT_TRUE(encodeMonoRows(*picture, 0, {0, 0, 10, 1}, packedRows));
    EXPECT_THAT(packedRows, ::testing::ElementsAre(0x80, 0x40));
    // The second byte reads pixels 8 and 9; the rest of it lies past the row.
    EXPECT_FALSE(encodeMonoColumns(*picture, 0, {0, 0, 2, 16}, columns));
    EXPECT_FALSE(encodeMonoRows(*picture, 4, {0, 0, 8, 1}, packedRows));
}

}  // namespace
}  // namespace VQ::Kestrel2::Display
