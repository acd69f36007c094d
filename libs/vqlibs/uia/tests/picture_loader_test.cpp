/*
 * Checks the picture loaders by building small image files in memory, loading them and comparing
 * size, 0xAARRGGBB pixels and the alpha flag with values worked out by hand. PNG, JPEG and Targa
 * bytes go through `load`, Windows bitmaps through `loadBitmap`, and both wrap the bytes in a
 * read-only storage and a stream. PNG and JPEG files come from the fixtures, while Targa and
 * bitmap files are put together here byte by byte, so that single header fields can be spoiled.
 * Lossy or colour-converted results are compared with `near`, the others exactly.
 */
#include "gp/storage/memory_storage.hpp"
#include "gp/stream/stream.hpp"
#include "picture_fixtures.hpp"
#include "uia/loaders/icc_profile.hpp"
#include "uia/picture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace VQ::UIA {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Bytes;
using testing::JpegColours;
using testing::PngKind;

// Starts reading at byte `at`. A `byteOrder` of 1 goes with little-endian files and 2 with
// big-endian ones, as the 16-bit Targa test uses them.
bool load(Picture& picture, const Bytes& bytes, bool detectAlpha, std::size_t at = 0, int byteOrder = 1)
{
    // The storage takes a non-const pointer, hence the cast; it is opened for reading only.
    // Storage and stream are locals, so the picture must be complete when load returns.
    GP::MemoryStorage storage(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              GP::IStorage::eModeRead);
    storage.seek64(static_cast<int64_t>(at), GP::IStorage::eOriginBegin);
    GP::Stream stream(&storage);
    stream.setByteOrder(byteOrder);
    return picture.load(stream, 0, detectAlpha);
}

bool loadBitmap(Picture& picture, const Bytes& bytes)
{
    GP::MemoryStorage storage(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              GP::IStorage::eModeRead);
    GP::Stream stream(&storage);
    return picture.loadBMP(stream);
}

// Relies on the rows lying one after the other without gaps, top row first.
std::vector<uint32_t> pixelsOf(const Picture& picture)
{
    return {picture.pixels(), picture.pixels() + picture.width() * picture.height()};
}

// Each channel within `tolerance` of the expected pixel's.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    // Compares all four bytes, alpha included, as ints, so that a difference below zero does not
    // wrap: 0x10 against 0x12 gives 2, which passes with the default tolerance.
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF));
        if (difference > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

// Little-endian unless asked otherwise: 0x7C00 becomes 00 7C, or 7C 00 with `bigEndian`.
void put16(Bytes& out, uint16_t value, bool bigEndian = false)
{
    out.push_back(static_cast<uint8_t>(bigEndian ? value >> 8 : value));
    out.push_back(static_cast<uint8_t>(bigEndian ? value : value >> 8));
}

// Always little-endian, as bitmap headers need it: 40 becomes 28 00 00 00.
void put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// ---- PNG -------------------------------------------------------------------

struct PngCase {
    const char* name;
    PngKind kind;
    std::vector<uint32_t> pixels;   // as written
    std::vector<uint32_t> expected; // as loaded
    // True only where a loaded pixel is not fully opaque; an alpha channel full of 0xFF does not
    // count, as the RgbaOpaque case shows.
    bool alpha;                     // alpha flag with detection
};

class PngLoading : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngLoading, DeliversArgbAndDetectsAlpha)
{
    const PngCase& c = GetParam();
    // Interlacing changes the order of the samples in the file but must not change the loaded
    // pixels, so both forms share one expectation.
    for (const bool interlaced : {false, true}) {
        const Bytes file = testing::makePng(2, 2, c.kind, c.pixels, interlaced);
        Picture picture;
        ASSERT_TRUE(load(picture, file, true));
        EXPECT_EQ(picture.width(), 2);
        EXPECT_THAT(pixelsOf(picture), ElementsAreArray(c.expected));
        EXPECT_EQ(picture.alpha(), c.alpha);

        // Raising the flag first proves that a PNG load without detection clears it. A JPEG load
        // leaves it alone, see YCbCrAndGreyFilesLoadOpaque.
        picture.setAlpha(true);
        ASSERT_TRUE(load(picture, file, false));
        EXPECT_FALSE(picture.alpha());
    }
}

// The Rgb case has mixed top bytes in its input to show that they are not stored: 0x12ABCDEF comes
// back as 0xFFABCDEF. Grey samples are spread over three channels, so 0x40000020 with alpha loads
// as 0x40202020.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngLoading,
    ::testing::Values(
        PngCase{"Rgb", PngKind::Rgb, {0x00112233, 0x80445566, 0xFF778899, 0x12ABCDEF},
                {0xFF112233, 0xFF445566, 0xFF778899, 0xFFABCDEF}, false},
        PngCase{"RgbaTranslucent", PngKind::Rgba, {0xFF112233, 0x80445566, 0x00778899, 0xFFABCDEF},
                {0xFF112233, 0x80445566, 0x00778899, 0xFFABCDEF}, true},
        PngCase{"RgbaOpaque", PngKind::Rgba, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFABCDEF},
                {0xFF112233, 0xFF445566, 0xFF778899, 0xFFABCDEF}, false},
        PngCase{"Grey", PngKind::Grey, {0x10, 0x20, 0x30, 0x40}, {0xFF101010, 0xFF202020, 0xFF303030, 0xFF404040}, false},
        PngCase{"GreyAlpha", PngKind::GreyAlpha, {0xFF000010, 0x40000020, 0xFF000030, 0xFF000040},
                {0xFF101010, 0x40202020, 0xFF303030, 0xFF404040}, true},
        PngCase{"PaletteWithTransparency", PngKind::Palette, {0xFF112233, 0x00445566, 0xFF112233, 0xFF112233},
                {0xFF112233, 0x00445566, 0xFF112233, 0xFF112233}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Half a file must make the load fail rather than deliver the rows that could still be decoded.
TEST(PngLoading, TruncatedFileFails)
{
    Bytes file = testing::makePng(8, 8, PngKind::Rgb, std::vector<uint32_t>(64, 0xFF123456));
    file.resize(file.size() / 2);
    Picture picture;
    EXPECT_FALSE(load(picture, file, true));
}

// ---- JPEG ------------------------------------------------------------------

constexpr uint32_t kSample = 0xFFC83C28;  // a strong red, outside sRGB in a wide-gamut space

// The default of 64 pixels fills the 8 by 8 JPEGs below. A single colour has no detail for the
// compression to lose, which allows the small tolerances of `near`.
std::vector<uint32_t> uniform(uint32_t pixel, int count = 64)
{
    return std::vector<uint32_t>(static_cast<std::size_t>(count), pixel);
}

// What Little CMS makes of `pixel` read in `profile`, as sRGB.
uint32_t toSRgb(const Bytes& profile, uint32_t pixel)
{
    cmsHPROFILE input = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE output = cmsCreate_sRGBProfile();
    // BGRA bytes read as one little-endian word give 0xAARRGGBB, the layout of the picture's
    // pixels.
    cmsHTRANSFORM transform = cmsCreateTransform(input, TYPE_RGB_8, output, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    const uint8_t rgb[3] = {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
    // Without a flag to copy alpha, Little CMS leaves the fourth output byte as it is, so the
    // opaque alpha of the result comes from this initial value.
    uint32_t result = 0xFFFFFFFF;
    cmsDoTransform(transform, rgb, &result, 1);
    // The three handles belong to this function and are released in the reverse order of their
    // creation.
    cmsDeleteTransform(transform);
    cmsCloseProfile(output);
    cmsCloseProfile(input);
    return result;
}

TEST(JpegLoading, YCbCrAndGreyFilesLoadOpaque)
{
    for (const auto& [colours, pixel, expected] : std::vector<std::tuple<JpegColours, uint32_t, uint32_t>>{
             {JpegColours::YCbCr, 0xFF4080C0, 0xFF4080C0}, {JpegColours::Grey, 0xFF000060, 0xFF606060}}) {
        Picture picture;
        // Set beforehand so that the two loads can be told apart: the first must keep the flag,
        // the second must clear it because a JPEG has no transparency.
        picture.setAlpha(true);
        ASSERT_TRUE(load(picture, testing::makeJpeg(8, 8, colours, uniform(pixel)), false));
        EXPECT_TRUE(picture.alpha());  // left alone without detection
        EXPECT_EQ(picture.width(), 8);
        EXPECT_TRUE(near(picture.getPixel(3, 5), expected));
        ASSERT_TRUE(load(picture, testing::makeJpeg(8, 8, colours, uniform(pixel)), true));
        EXPECT_FALSE(picture.alpha());
    }
}

TEST(JpegLoading, ProfileSplitOverTwoChunksIsJoinedInNumberOrder)
{
    const Bytes profile = testing::sRgbProfile();
    std::vector<Bytes> markers = testing::iccProfileMarkers(profile, 2);
    // Chunk 2 now comes first in the file, so joining in file order would put the profile's second
    // half before its first. The profile is sRGB, so the right result is the unchanged sample.
    std::swap(markers[0], markers[1]);
    Picture picture;
    ASSERT_TRUE(load(picture, testing::makeJpeg(8, 8, JpegColours::Rgb, uniform(kSample), markers), false));
    EXPECT_TRUE(near(picture.getPixel(0, 0), kSample));
}

TEST(JpegLoading, EmbeddedProfileConvertsToSRgb)
{
    const Bytes profile = testing::wideGamutProfile();
    const uint32_t expected = toSRgb(profile, kSample);
    // Guards the test itself: at least one channel must move by more than 20, otherwise a loader
    // that ignored the profile could pass the check below with its tolerance of 3.
    ASSERT_FALSE(near(expected, kSample, 20));  // the conversion is visible

    Picture picture;
    const auto markers = testing::iccProfileMarkers(profile, 2);
    ASSERT_TRUE(load(picture, testing::makeJpeg(8, 8, JpegColours::Rgb, uniform(kSample), markers), false));
    EXPECT_TRUE(near(picture.getPixel(7, 7), expected, 3));
}

TEST(JpegLoading, BrokenChunkSetsAreIgnored)
{
    const auto markers = testing::iccProfileMarkers(testing::wideGamutProfile(), 2);
    // One set lacks chunk 2, the other has chunk 1 twice. The load still succeeds and keeps the
    // colours as stored; the wide-gamut profile would visibly shift them if it were applied.
    for (const std::vector<Bytes>& broken : {std::vector<Bytes>{markers[0]}, std::vector<Bytes>{markers[0], markers[0]}}) {
        Picture picture;
        ASSERT_TRUE(load(picture, testing::makeJpeg(8, 8, JpegColours::Rgb, uniform(kSample), broken), false));
        EXPECT_TRUE(near(picture.getPixel(0, 0), kSample));
    }
}

// The chunks are complete here, but a grey profile cannot describe RGB pixels. Unlike a broken
// chunk set, this makes the whole load fail.
TEST(JpegLoading, ProfileOfAnotherColourSpaceFailsTheLoad)
{
    const auto markers = testing::iccProfileMarkers(testing::greyProfile(), 1);
    Picture picture;
    EXPECT_FALSE(load(picture, testing::makeJpeg(8, 8, JpegColours::Rgb, uniform(kSample), markers), false));
}

struct IccCase {
    const char* name;
    std::vector<Bytes> markers;
    // Empty when the markers hold no usable profile.
    Bytes expected;
};

// Builds a 14-byte head, made of the signature with its closing zero, the chunk number counted
// from 1 and the chunk count, followed by the data.
Bytes chunk(int number, int count, const std::string& data)
{
    Bytes marker = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
    marker.push_back(static_cast<uint8_t>(number));
    marker.push_back(static_cast<uint8_t>(count));
    marker.insert(marker.end(), data.begin(), data.end());
    return marker;
}

class IccProfileJoining : public ::testing::TestWithParam<IccCase> {};

TEST_P(IccProfileJoining, FollowsTheChunkRules)
{
    // The spans only point into the parameter's markers, which live as long as the test runs.
    std::vector<std::span<const uint8_t>> spans(GetParam().markers.begin(), GetParam().markers.end());
    EXPECT_EQ(DETAIL::joinIccProfile(spans), GetParam().expected);
}

// One inconsistent chunk spoils the whole set: chunk 1 of 2 with chunk 2 of 3 gives an empty
// result, not "ab". Foreign markers are skipped instead, among them 13 zero bytes, one short of a
// chunk's head.
INSTANTIATE_TEST_SUITE_P(
    Cases, IccProfileJoining,
    ::testing::Values(
        IccCase{"InOrder", {chunk(1, 2, "ab"), chunk(2, 2, "cd")}, {'a', 'b', 'c', 'd'}},
        IccCase{"Reversed", {chunk(2, 2, "cd"), chunk(1, 2, "ab")}, {'a', 'b', 'c', 'd'}},
        IccCase{"OtherMarkersIgnored", {Bytes{'X', 'M', 'P'}, chunk(1, 1, "ab"), Bytes(13, 0)}, {'a', 'b'}},
        IccCase{"CountsDisagree", {chunk(1, 2, "ab"), chunk(2, 3, "cd")}, {}},
        IccCase{"NumberZero", {chunk(0, 1, "ab")}, {}},
        IccCase{"NumberBeyondCount", {chunk(1, 2, "ab"), chunk(3, 2, "cd")}, {}},
        IccCase{"Repeated", {chunk(1, 2, "ab"), chunk(1, 2, "ab")}, {}},
        IccCase{"Missing", {chunk(2, 2, "cd")}, {}},
        IccCase{"None", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Targa -----------------------------------------------------------------

Bytes targa(uint8_t type, uint16_t width, uint16_t height, uint8_t bits, uint8_t descriptor, const Bytes& data,
            bool bigEndian = false, uint8_t idLength = 0)
{
    // The header takes 18 bytes: these eight, four 16-bit fields for origin and size, then pixel
    // depth and descriptor. The colour map fields stay zero here, and
    // ImageIdAndColourMapAreSkipped patches them by index.
    Bytes out = {idLength, 0, type, 0, 0, 0, 0, 0};
    put16(out, 0, bigEndian);
    put16(out, 0, bigEndian);
    put16(out, width, bigEndian);
    put16(out, height, bigEndian);
    out.push_back(bits);
    out.push_back(descriptor);
    // The image id is filled with a value that the pixel data does not use, so reading it as
    // pixels would show.
    out.insert(out.end(), idLength, 0xEE);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Four pixels in blue, green, red order: 1, 2, 3 loads as 0xFF030201.
const Bytes kBgrTwoByTwo = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// With descriptor 0x20 the first row in the file is the top one. With 0x00 it is the bottom one,
// so the pixel starting with byte 7 moves to the top left.
TEST(TargaLoading, OrientationFollowsTheDescriptor)
{
    Picture picture;
    ASSERT_TRUE(load(picture, targa(2, 2, 2, 24, 0x20, kBgrTwoByTwo), false));
    EXPECT_THAT(pixelsOf(picture), ElementsAre(0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A));
    ASSERT_TRUE(load(picture, targa(2, 2, 2, 24, 0x00, kBgrTwoByTwo), false));
    EXPECT_THAT(pixelsOf(picture), ElementsAre(0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504));
}

TEST(TargaLoading, SixteenBitPixelsInEitherByteOrder)
{
    for (const bool bigEndian : {false, true}) {
        Bytes data;
        // Five bits per channel, widened by a shift of three: 31 becomes 0xF8 and 1 becomes 0x08,
        // so 0x0421 gives 0xFF080808. The top bit is clear in all four words, yet only the zero
        // word is expected to be transparent.
        for (uint16_t value : {0x0000, 0x7FFF, 0x7C00, 0x0421})
            put16(data, value, bigEndian);
        Picture picture;
        ASSERT_TRUE(load(picture, targa(2, 2, 2, 16, 0x20, data, bigEndian), true, 0, bigEndian ? 2 : 1));
        EXPECT_THAT(pixelsOf(picture), ElementsAre(0x00000000, 0xFFF8F8F8, 0xFFF80000, 0xFF080808));
        EXPECT_TRUE(picture.alpha());
    }
}

TEST(TargaLoading, RunLengthPacketsAndRunsCutAtTheEnd)
{
    // A packet byte below 0x80 announces literal pixels, one from 0x80 up a repeated pixel; the
    // low seven bits hold the count less one. So 0x01 means two literals and 0xFF means 128
    // repeats, of which the two free places take two.
    Bytes data = {0x01, 0x10, 0x20, 0x30, 0x80, 0x11, 0x21, 0x31, 0xFF,  // two literal pixels
                  0xFF, 0xAA, 0xBB, 0xCC, 0x40};                         // 128 repeats, 2 fit
    Picture picture;
    ASSERT_TRUE(load(picture, targa(10, 2, 2, 32, 0x20, data), true));
    EXPECT_THAT(pixelsOf(picture), ElementsAre(0x80302010, 0xFF312111, 0x40CCBBAA, 0x40CCBBAA));
    EXPECT_TRUE(picture.alpha());

    // A literal packet longer than the picture is cut too.
    data = {0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(load(picture, targa(10, 2, 2, 24, 0x20, data), true));
    EXPECT_THAT(pixelsOf(picture), ElementsAre(0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A));
    EXPECT_FALSE(picture.alpha());
}

TEST(TargaLoading, TwentyFourBitRunsAreDecoded)
{
    Picture picture;
    // 0x82 stands for three repeats, and at 24 bits the repeated pixel takes three bytes.
    ASSERT_TRUE(load(picture, targa(10, 3, 1, 24, 0x20, {0x82, 0x01, 0x02, 0x03}), false));
    EXPECT_THAT(pixelsOf(picture), ElementsAre(0xFF030201, 0xFF030201, 0xFF030201));
}

// The pixels follow the image id and the colour map, which a true-colour
// file may carry too.
TEST(TargaLoading, ImageIdAndColourMapAreSkipped)
{
    Picture picture;
    ASSERT_TRUE(load(picture, targa(2, 2, 2, 24, 0x20, kBgrTwoByTwo, false, 5), false));
    EXPECT_EQ(picture.getPixel(0, 0), 0xFF030201U);

    for (const uint8_t entryBits : {15, 16, 24, 32}) {
        // Converted to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int{entryBits});
        Bytes file = targa(2, 2, 2, 24, 0x20, kBgrTwoByTwo, false, 3);
        const std::size_t entries = 3;
        file[1] = 1;                          // colour map present
        file[5] = static_cast<uint8_t>(entries);  // colour map length, little-endian
        file[7] = entryBits;
        // The map goes behind the 18 header bytes and the 3 id bytes. Entry sizes round up to
        // whole bytes, so 15 bits take 2 bytes and three entries take 6.
        file.insert(file.begin() + 18 + 3, entries * ((entryBits + 7) / 8), 0xCC);
        ASSERT_TRUE(load(picture, file, false));
        EXPECT_THAT(pixelsOf(picture), ElementsAre(0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A));
    }
}

TEST(TargaLoading, MalformedFilesFail)
{
    // The 8192 by 8192 files announce far more pixels than their few bytes deliver, so a loader
    // that trusts the header would reserve memory before noticing.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"colour-mapped type", targa(1, 2, 2, 24, 0x20, kBgrTwoByTwo)},
        {"8 bits per pixel", targa(2, 2, 2, 8, 0x20, Bytes(4, 1))},
        {"pixels missing", targa(2, 2, 2, 24, 0x20, Bytes(kBgrTwoByTwo.begin(), kBgrTwoByTwo.begin() + 8))},
        {"packets missing", targa(10, 2, 2, 32, 0x20, {0x80, 1, 2, 3, 4})},
        {"larger than a picture may be", targa(2, 65535, 65535, 32, 0x20, Bytes(64, 0))},
        {"no pixels", targa(2, 0, 7, 32, 0x20, Bytes(64, 0))},
        {"short header", Bytes{0, 0, 2, 0, 0}},
        {"header of a large picture alone", targa(2, 8192, 8192, 32, 0x20, {})},
        {"large run-length picture with one packet", targa(10, 8192, 8192, 32, 0x20, {0xFF, 1, 2, 3, 4})},
        {"large picture of 8 bits per pixel", targa(2, 8192, 8192, 8, 0x20, {})},
    };
    for (const auto& [name, file] : cases) {
        // The picture is only resized once all its pixels were read.
        Picture picture;
        // A known size and buffer to compare with after the failed load.
        ASSERT_TRUE(picture.setSize(3, 3, true));
        EXPECT_FALSE(load(picture, file, true)) << name;
        EXPECT_EQ(picture.width(), 3) << name;
        // 3 x 3 pixels of 4 bytes. Growing the buffer for 8192 x 8192 pixels would take
        // 268,435,456 bytes and show here even if the width were put back.
        EXPECT_EQ(picture.capacity(), 36u) << name;
    }
}

// ---- load ------------------------------------------------------------------

TEST(PictureLoading, StartsFromTheStreamPositionForEveryFormat)
{
    // Three foreign bytes stand before the picture, so a loader that goes back to the start of the
    // storage instead of the given position reads the wrong header.
    Bytes file = {0xEE, 0xEE, 0xEE};
    const Bytes tga = targa(2, 2, 2, 24, 0x20, kBgrTwoByTwo);
    file.insert(file.end(), tga.begin(), tga.end());
    Picture picture;
    ASSERT_TRUE(load(picture, file, false, 3));
    EXPECT_EQ(picture.getPixel(1, 1), 0xFF0C0B0AU);

    // Keeps the three leading bytes and drops the Targa file, to repeat the check with PNG.
    file.resize(3);
    const Bytes png = testing::makePng(2, 2, PngKind::Rgb, uniform(0xFF010203, 4));
    file.insert(file.end(), png.begin(), png.end());
    ASSERT_TRUE(load(picture, file, false, 3));
    EXPECT_EQ(picture.getPixel(1, 1), 0xFF010203U);
}

// ---- Windows bitmap --------------------------------------------------------

Bytes bitmap(int32_t width, int32_t height, uint16_t bits, const Bytes& pixelData, uint32_t pixelOffset = 54)
{
    // A 14-byte file header and a 40-byte info header, 54 bytes together, which is the default
    // pixel offset.
    Bytes out = {'B', 'M'};
    put32(out, static_cast<uint32_t>(pixelOffset + pixelData.size()));
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, 40);
    // Negative sizes keep their two's complement form: a height of -2 is written as FE FF FF FF.
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, bits);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    // Fills the gap up to the pixels: none at 54, 12 bytes at 66. An offset below 54 would cut the
    // header.
    out.resize(pixelOffset, 0x77);
    out.insert(out.end(), pixelData.begin(), pixelData.end());
    return out;
}

// Two rows of three blue, green, red pixels, each followed by 3 padding bytes.
const Bytes kPaddedRows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE,
                           11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE};

// Nine bytes of pixels are padded to twelve, a multiple of four. A positive height means that the
// first row in the file is the bottom one; a negative height means that it is the top one.
TEST(BitmapLoading, TwentyFourBitRowsArePaddedAndBottomUp)
{
    Picture picture;
    ASSERT_TRUE(loadBitmap(picture, bitmap(3, 2, 24, kPaddedRows)));
    EXPECT_THAT(pixelsOf(picture), ElementsAre(0xFF0D0C0B, 0xFF100F0E, 0xFF131211, 0xFF030201, 0xFF060504, 0xFF090807));
    ASSERT_TRUE(loadBitmap(picture, bitmap(3, -2, 24, kPaddedRows)));
    EXPECT_THAT(pixelsOf(picture), ElementsAre(0xFF030201, 0xFF060504, 0xFF090807, 0xFF0D0C0B, 0xFF100F0E, 0xFF131211));
}

// The fourth byte of each word is kept as alpha, so 0x00445566 stays transparent instead of
// becoming opaque.
TEST(BitmapLoading, ThirtyTwoBitWordsStartAtThePixelOffset)
{
    Bytes words;
    for (uint32_t word : {0x80112233u, 0x00445566u})
        put32(words, word);
    Picture picture;
    ASSERT_TRUE(loadBitmap(picture, bitmap(1, -2, 32, words, 66)));  // 12 bytes of colour masks before
    EXPECT_THAT(pixelsOf(picture), ElementsAre(0x80112233, 0x00445566));
}

TEST(BitmapLoading, UnreadableFilesFail)
{
    Bytes notBm = bitmap(3, 2, 24, kPaddedRows);
    notBm[1] = 'X';
    Bytes largerHeader = bitmap(3, 2, 24, kPaddedRows);
    // Byte 14 is the low byte of the info header's size, 40 in the files that load.
    largerHeader[14] = 108;
    // The most negative height has no positive counterpart in 32 bits, so it cannot simply be
    // negated. The rows-missing case has 20 of the 24 bytes it needs.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"16 bits", bitmap(2, 2, 16, Bytes(8, 0))},
        {"8 bits", bitmap(4, 1, 8, Bytes(4, 0))},
        {"1 bit", bitmap(32, 1, 1, Bytes(4, 0))},
        {"no signature", notBm},
        {"other header", largerHeader},
        {"zero width", bitmap(0, 2, 24, kPaddedRows)},
        {"zero height", bitmap(3, 0, 24, kPaddedRows)},
        {"most negative height", bitmap(1, std::numeric_limits<int32_t>::min(), 24, kPaddedRows)},
        {"size overflows", bitmap(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 32, Bytes(8, 0))},
        {"rows missing", bitmap(3, 2, 24, Bytes(kPaddedRows.begin(), kPaddedRows.begin() + 20))},
        {"pixel offset beyond the file", bitmap(1, 1, 24, Bytes(4, 0), 54) },
        {"header cut", Bytes{'B', 'M', 0, 0}},
    };
    for (const auto& [name, file] : cases) {
        Bytes bytes = file;
        // Byte 10 is the low byte of the pixel offset; 0xF0 moves it to 240, past the end of this
        // 58-byte file.
        if (std::string(name) == "pixel offset beyond the file")
            bytes[10] = 0xF0;
        Picture picture;
        EXPECT_FALSE(loadBitmap(picture, bytes)) << name;
    }
}

}  // namespace
}  // namespace VQ::UIA
