#include "dfutool/image/firmware_image.hpp"

#include "tool_run.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace dfutool {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::TemporaryFolder;
using testing::writeBytes;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

std::unique_ptr<FirmwareImage> imageOf(const Bytes& bytes)
{
    auto image = FirmwareImage::create(0, FirmwareImage::eFormatBIN);
    image->resize(static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), image->data());
    return image;
}

Bytes bytesOf(const FirmwareImage& image)
{
    return Bytes(image.data(), image.data() + image.length());
}

std::unique_ptr<FirmwareImage> readBack(const std::string& path, std::uint32_t format = FirmwareImage::eFormatBIN)
{
    std::unique_ptr<FirmwareImage> image;
    EXPECT_TRUE(FirmwareImage::readFile(path, image, format));
    return image;
}

// 01 02 03 04 stamped as DFU 0x0207 for 0x1234:0x2110.
std::unique_ptr<FirmwareImage> stampedExample()
{
    auto image = imageOf({1, 2, 3, 4});
    image->version = 0x0207;
    image->productId = 0x2110;
    image->vendorId = 0x1234;
    EXPECT_TRUE(image->addSuffix(FirmwareImage::eFormatDFU));
    return image;
}

TEST(FirmwareImageSuffix, StampsTheDocumentedBytesThatPythonsZlibChecks)
{
    const auto image = stampedExample();
    const Bytes expectedStart{1, 2, 3, 4, 0x02, 0x07, 0x21, 0x10, 0x12, 0x34, 0x10, 0x00, 'U', 'F', 'D', 16};
    const Bytes bytes = bytesOf(*image);
    ASSERT_EQ(bytes.size(), 20U);
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), bytes.begin()));

    TemporaryFolder folder;
    writeBytes(folder / "example.dfu", bytes);
    const std::uint32_t independent = testing::pythonImageChecksum(folder / "example.dfu", 16);
    EXPECT_THAT(Bytes(bytes.begin() + 16, bytes.end()),
                ElementsAreArray({independent >> 24, (independent >> 16) & 0xFF, (independent >> 8) & 0xFF,
                                  independent & 0xFF}));
    EXPECT_EQ(image->checksum(), independent);
    EXPECT_TRUE(image->checksumMatches());
}

TEST(FirmwareImageSuffix, ParsingGivesTheFieldsBackAndTheStoredChecksum)
{
    TemporaryFolder folder;
    writeBytes(folder / "example.dfu", bytesOf(*stampedExample()));

    const auto image = readBack(folder / "example.dfu");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, FirmwareImage::eFormatDFU);
    EXPECT_EQ(image->version, 0x0207);
    EXPECT_EQ(image->productId, 0x2110);
    EXPECT_EQ(image->vendorId, 0x1234);
    EXPECT_EQ(image->length(), 20U);
    EXPECT_TRUE(image->checksumMatches());

    std::uint8_t reversed[kSuffixSize];
    ASSERT_TRUE(image->storedChecksum(reversed));
    const std::uint32_t stored = std::uint32_t{reversed[3]} << 24 | std::uint32_t{reversed[2]} << 16
                                 | std::uint32_t{reversed[1]} << 8 | reversed[0];
    EXPECT_EQ(stored, image->checksum());
    EXPECT_EQ(reversed[15], 0x02);  // the version's high byte comes last
}

TEST(FirmwareImageSuffix, AFlippedByteFailsTheCheckButKeepsTheSuffix)
{
    for (std::size_t position : {0U, 3U, 4U, 12U, 19U}) {
        auto bytes = bytesOf(*stampedExample());
        bytes[position] ^= 0x01;
        const auto image = imageOf(bytes);
        if (position == 12) {
            EXPECT_FALSE(image->parseSuffix()) << "the signature itself is damaged";
            continue;
        }
        ASSERT_TRUE(image->parseSuffix()) << position;
        EXPECT_FALSE(image->checksumMatches()) << position;
    }
}

TEST(FirmwareImageSuffix, OnlyAValidSuffixBehindMoreThan16BytesMakesAnImageFile)
{
    const Bytes valid = bytesOf(*stampedExample());
    struct Case {
        const char* what;
        Bytes bytes;
        bool isImageFile;
    };
    Bytes readingOrder = valid;
    std::swap(readingOrder[12], readingOrder[14]);  // "DFU" instead of "UFD"
    Bytes wrongLength = valid;
    wrongLength[15] = 15;
    Bytes oddFiller = valid;
    oddFiller[10] = 0xAB;  // bytes 6 and 7 of the suffix are not checked
    oddFiller[11] = 0xCD;
    const Bytes suffixAlone(valid.begin() + 4, valid.end());
    const Case cases[] = {
        {"valid", valid, true},
        {"letters in reading order", readingOrder, false},
        {"length byte 15", wrongLength, false},
        {"any bytes 6 and 7", oddFiller, true},
        {"a 16-byte file", suffixAlone, false},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        writeBytes(folder / "file", c.bytes);
        const auto image = readBack(folder / "file");
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->format, c.isImageFile ? FirmwareImage::eFormatDFU : FirmwareImage::eFormatBIN) << c.what;
        EXPECT_EQ(image->length(), c.bytes.size()) << c.what;
        EXPECT_EQ(image->vendorId, c.isImageFile ? 0x1234 : FirmwareImage::kMakerVendorId) << c.what;
    }
}

TEST(FirmwareImageSuffix, EveryFormatHasItsNameExtensionAndLetters)
{
    struct Case {
        std::uint32_t format;
        const char* name;
        const char* extension;
        const char* storedLetters;  // null: no suffix
    };
    const Case cases[] = {
        {0, "?unknown?", ".unknown", nullptr}, {1, "BIN", ".bin", nullptr}, {2, "DFU", ".dfu", "UFD"},
        {3, "FPGA", ".fpga", "AGP"},           {4, "PIC", ".pic", "CIP"},   {5, "SF2R", ".sf2r", "RFS"},
        {6, "IMG", ".img", "GMI"},             {7, "?unknown?", ".unknown", nullptr},
    };
    for (const auto& c : cases) {
        std::ostringstream name;
        FirmwareImage::formatName(name, c.format);
        EXPECT_EQ(name.str(), c.name);
        EXPECT_STREQ(FirmwareImage::formatExtension(c.format), c.extension);

        auto image = imageOf({0xAA});
        EXPECT_EQ(image->addSuffix(c.format), c.storedLetters != nullptr) << c.name;
        if (!c.storedLetters) {
            EXPECT_EQ(image->length(), 1U);
            continue;
        }
        EXPECT_EQ(std::string(image->data() + 9, image->data() + 12), c.storedLetters);
        auto reread = imageOf(bytesOf(*image));
        ASSERT_TRUE(reread->parseSuffix());
        EXPECT_EQ(reread->format, c.format);
        EXPECT_TRUE(reread->checksumMatches());
    }
}

TEST(FirmwareImageSuffix, AddingASuffixAgainReplacesItWithANewChecksum)
{
    auto image = stampedExample();
    image->version = 0x0300;
    ASSERT_TRUE(image->addSuffix(FirmwareImage::eFormatSF2R));
    EXPECT_EQ(image->length(), 20U);
    EXPECT_EQ(image->format, FirmwareImage::eFormatSF2R);
    EXPECT_EQ(image->data()[4], 0x03);
    EXPECT_TRUE(image->checksumMatches());

    auto suffixOnly = imageOf({});
    ASSERT_TRUE(suffixOnly->addSuffix(FirmwareImage::eFormatDFU));
    EXPECT_FALSE(suffixOnly->addSuffix(FirmwareImage::eFormatDFU)) << "a suffix record of 16 bytes holds no image";
}

TEST(FirmwareImageSuffix, AnEmptyImageGetsA16ByteFileWhoseChecksumCoversTheSuffix)
{
    auto image = imageOf({});
    ASSERT_TRUE(image->addSuffix(FirmwareImage::eFormatDFU));
    ASSERT_EQ(image->length(), 16U);
    TemporaryFolder folder;
    writeBytes(folder / "empty.dfu", bytesOf(*image));
    const std::uint32_t independent = testing::pythonImageChecksum(folder / "empty.dfu", 12);
    EXPECT_EQ(image->data()[12], independent >> 24);
    EXPECT_EQ(image->data()[15], independent & 0xFF);
}

TEST(FirmwareImageChecksum, IsTheStandardCrcWithoutTheFinalInversion)
{
    const std::string text = "123456789";
    EXPECT_EQ(imageChecksum(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926U ^ 0xFFFFFFFFU);
    EXPECT_EQ(imageChecksum(nullptr, 0), 0xFFFFFFFFU);
    EXPECT_EQ(imageOf(Bytes(30, 1))->checksum(), 0U) << "a raw binary has no checksum";
}

TEST(FirmwareImageRead, AskedFormatsAreKeptAndTheSuffixOnlyReadWhenNoneIsGiven)
{
    TemporaryFolder folder;
    writeBytes(folder / "example.dfu", bytesOf(*stampedExample()));

    const auto asPic = readBack(folder / "example.dfu", FirmwareImage::eFormatPIC);
    EXPECT_EQ(asPic->format, FirmwareImage::eFormatPIC);
    EXPECT_EQ(asPic->productId, 0) << "the suffix is not examined";

    const auto unknown = readBack(folder / "example.dfu", FirmwareImage::eFormatUnknown);
    EXPECT_EQ(unknown->format, FirmwareImage::eFormatDFU);

    // A record kept from an earlier file does not keep that file's format.
    std::unique_ptr<FirmwareImage> reused = FirmwareImage::create(0, FirmwareImage::eFormatBIN);
    writeBytes(folder / "raw.bin", Bytes(40, 7));
    ASSERT_TRUE(FirmwareImage::readFile(folder / "example.dfu", reused, 0));
    ASSERT_TRUE(FirmwareImage::readFile(folder / "raw.bin", reused, 0));
    EXPECT_EQ(reused->format, FirmwareImage::eFormatUnknown);
    EXPECT_EQ(reused->length(), 40U);
}

TEST(FirmwareImageRead, MakesOrGrowsTheRecordToHoldTheFile)
{
    TemporaryFolder folder;
    writeBytes(folder / "big.bin", Bytes(0x5000, 0x11));

    std::unique_ptr<FirmwareImage> image;
    ASSERT_TRUE(FirmwareImage::readFile(folder / "big.bin", image, FirmwareImage::eFormatBIN));
    EXPECT_EQ(image->capacity(), 0x5000U + 64);
    EXPECT_EQ(image->length(), 0x5000U);

    writeBytes(folder / "small.bin", Bytes(10, 0x22));
    image = FirmwareImage::create(0, FirmwareImage::eFormatBIN);
    ASSERT_TRUE(FirmwareImage::readFile(folder / "small.bin", image, FirmwareImage::eFormatBIN));
    EXPECT_EQ(image->capacity(), FirmwareImage::kMinimumCapacity);
    EXPECT_EQ(bytesOf(*image), Bytes(10, 0x22));
}

TEST(FirmwareImageRead, FilesThatCannotBeReadGiveFalse)
{
    TemporaryFolder folder;
    writeBytes(folder / "empty", {});
    std::unique_ptr<FirmwareImage> image = imageOf({1, 2, 3});

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(FirmwareImage::readFile(folder / "missing", image, FirmwareImage::eFormatBIN));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "-> ERROR: failed to open '" + (folder / "missing") + "'. (No such file or directory)\n");

    // Each failure says why in one line naming the file.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {folder / "empty", "-> ERROR: '" + (folder / "empty") + "' is empty.\n"},
        {folder.path().string(), "-> ERROR: '" + folder.path().string() + "' is a folder.\n"},
        {"/dev/null", "-> ERROR: '/dev/null' is not a regular file.\n"},
    };
    for (auto const& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(FirmwareImage::readFile(c.path, image, FirmwareImage::eFormatBIN));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error);
    }
    EXPECT_EQ(image->length(), 0U);
}

TEST(FirmwareImageCapacity, ReserveAndResizeGrowButNeverShrink)
{
    auto image = FirmwareImage::create(0, FirmwareImage::eFormatBIN);
    image->reserve(0);
    EXPECT_EQ(image->capacity(), 2 * FirmwareImage::kMinimumCapacity);
    image->reserve(0x100);
    EXPECT_EQ(image->capacity(), 2 * FirmwareImage::kMinimumCapacity);
    image->reserve(0x10001);
    EXPECT_EQ(image->capacity(), 0x10001U);

    image->resize(3);
    image->data()[2] = 9;
    image->resize(0x20000);
    EXPECT_EQ(image->capacity(), 0x20000U);
    EXPECT_EQ(image->data()[2], 9);
    EXPECT_EQ(image->data()[0x1FFFF], 0);
    ASSERT_TRUE(image->addSuffix(FirmwareImage::eFormatIMG));
    EXPECT_EQ(image->length(), 0x20010U);
}

TEST(FirmwareImageWrite, WritesTheWholeRecordAndRefusesAnEmptyOne)
{
    TemporaryFolder folder;
    const auto image = stampedExample();
    std::FILE* file = std::fopen((folder / "out.dfu").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(image->writeFile(file));
    EXPECT_FALSE(imageOf({})->writeFile(file));
    std::fclose(file);
    EXPECT_EQ(readBytes(folder / "out.dfu"), bytesOf(*image));

    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_FALSE(image->writeFile(full));
    std::fclose(full);
}

}  // namespace
}  // namespace dfutool
