/*
 * Checks the generated C text line by line and then gives it to a real C compiler. `countingImage`
 * makes images whose bytes show their own position, and `sourceLines` prints one and splits the
 * text for comparison. The tests set ids and version directly on the image and add a suffix where
 * a format is needed, because the names and the version's notation depend on both.
 */
#include "rawdfu/source_writer.hpp"

#include "dfutool/image/firmware_image.hpp"
#include "tool_run.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rawdfu {
namespace {

using dfutool::FirmwareImage;

// Byte n holds n modulo 256, so a lost, repeated or swapped value shows in the output.
std::unique_ptr<FirmwareImage> countingImage(std::uint32_t length)
{
    auto image = FirmwareImage::create(0, FirmwareImage::eFormatBIN);
    image->resize(length);
    for (std::uint32_t index = 0; index < length; ++index)
        image->data()[index] = static_cast<std::uint8_t>(index);
    return image;
}

std::vector<std::string> sourceLines(const FirmwareImage& image, const std::string& identifier = {})
{
    std::ostringstream text;
    EXPECT_TRUE(printSource(text, image, identifier));
    std::vector<std::string> lines;
    std::istringstream in(text.str());
    // `getline` drops the newline but keeps the ", " at the end of a full row, which the tests
    // expect to see.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(RawdfuSource, ThirtyTwoBytesMakeTwoLinesOfSixteenValues)
{
    const auto lines = sourceLines(*countingImage(32));
    // The define, the array's head, two rows of 16 and the closing line.
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], "#define VERSION_FW 0x0");
    EXPECT_EQ(lines[1], "const unsigned char imageFW[32] = {");
    EXPECT_EQ(lines[2], "0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, "
                        "0x0f, ");
    EXPECT_EQ(lines[3], "0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, "
                        "0x1f");
    EXPECT_EQ(lines[4], "};");

    // The 17th byte has index 16, or 0x10, and stands alone on the second row without a comma.
    const auto shortImage = sourceLines(*countingImage(17));
    EXPECT_EQ(shortImage[3], "0x10");
}

TEST(RawdfuSource, NamesComeFromTheIdentifierFormatAndProduct)
{
    auto boot = countingImage(2);
    boot->productId = 0x2120;
    boot->version = 0x0102;
    auto lines = sourceLines(*boot, "boot");
    // The image is still a raw binary, so 0x0102 is printed without its leading zero.
    EXPECT_EQ(lines[0], "#define BOOT_VERSION_TAMK3 0x102");
    EXPECT_EQ(lines[1], "const unsigned char TamsorVOV3boot[2] = {");

    // The suffix of an image file is never written out.
    auto dfu = countingImage(4);
    dfu->productId = 0x1340;
    dfu->vendorId = 0x1234;
    dfu->version = 0x0207;
    ASSERT_TRUE(dfu->addSuffix(FirmwareImage::eFormatDFU));
    lines = sourceLines(*dfu);
    // 0x1340 lies within the decimal range up to 0x13FF, and 0x0207 is 2 * 256 + 7 = 519.
    EXPECT_EQ(lines[0], "#define FW_VERSION_fw1340 519");
    EXPECT_EQ(lines[1], "const unsigned char fw1234_1340[4] = {");
    EXPECT_EQ(lines[2], "0x00, 0x01, 0x02, 0x03");

    dfu->productId = 0x2410;
    ASSERT_TRUE(dfu->addSuffix(FirmwareImage::eFormatDFU));
    // 0x2410 lies above that range, so the same version now appears as four hex digits.
    EXPECT_EQ(sourceLines(*dfu)[0], "#define FW_VERSION_fw2410 0x0207");

    // With no product id the define says "unknown" and the array "image", whatever the format
    // adds.
    auto pic = countingImage(1);
    pic->version = 0x0207;
    ASSERT_TRUE(pic->addSuffix(FirmwareImage::eFormatPIC));
    lines = sourceLines(*pic);
    EXPECT_EQ(lines[0], "#define PIC_VERSION_unknown 0x207");
    EXPECT_EQ(lines[1], "const unsigned char imagePIC[1] = {");
}

TEST(RawdfuSource, TheGeneratedSourceCompilesForEveryKindOfProduct)
{
    struct Case {
        const char* name;
        std::uint16_t vendorId;
        std::uint16_t productId;
        FirmwareImage::Format format;
        const char* identifier;
    };
    // The rows cover the ways an array gets its name: from the product table, with or without an
    // identifier, from the ids with and without a vendor, and from neither. 0x9ABC starts with a
    // digit, so its name compiles only because of the "fw" in front.
    const Case cases[] = {
        {"known", 0x1FC9, 0x2110, FirmwareImage::eFormatDFU, ""},
        {"known with identifier", 0x1FC9, 0x2120, FirmwareImage::eFormatBIN, "boot"},
        {"unknown", 0x1234, 0x1340, FirmwareImage::eFormatDFU, ""},
        {"unknown without vendor", 0, 0x9ABC, FirmwareImage::eFormatSF2R, ""},
        {"no product", 0x1234, 0, FirmwareImage::eFormatIMG, ""},
    };
    dfutool::testing::TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = countingImage(20);
        image->vendorId = c.vendorId;
        image->productId = c.productId;
        if (c.format != FirmwareImage::eFormatBIN) {
            ASSERT_TRUE(image->addSuffix(c.format));
        }
        const auto source = folder.path() / "image.c";
        {
            // The enclosing block closes the stream, which flushes the text to disk before the
            // compiler reads it.
            std::ofstream out(source);
            ASSERT_TRUE(printSource(out, *image, c.identifier));
        }
        // With `-Werror` a mere warning fails the row as well.
        const std::string command = std::string(VQ_C_COMPILER) + " -std=c99 -pedantic -Wall -Werror -c " +
                                    source.string() + " -o " + (folder.path() / "image.o").string();
        // `system` returns 0 when the compiler succeeded; otherwise the generated source is shown
        // with the failure.
        EXPECT_EQ(std::system(command.c_str()), 0) << std::ifstream(source).rdbuf();
    }
}

}  // namespace
}  // namespace rawdfu
