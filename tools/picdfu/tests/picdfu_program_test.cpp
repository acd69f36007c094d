#include "dfutool/image/firmware_image.hpp"

#include "tool_run.hpp"
#include "toolcli/family_options.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace picdfu {
namespace {

using dfutool::testing::Bytes;
using dfutool::testing::readBytes;
using dfutool::testing::writeBytes;
using dfutool::testing::writeText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kEmptyDescription = "bcdDevice: 0x0207\nidProduct: 0x2110\nidVendor: 0x1234\nimages: []\n";

class PicdfuProgram : public dfutool::testing::ProgramTest {
protected:
    PicdfuProgram() : ProgramTest(VQ_PICDFU_PROGRAM) {}

    // An RGB PNG whose colours change from column to column, written by Python.
    void writePng(const std::string& name, int width, int height)
    {
        const std::string script =
            "import sys, zlib, struct\n"
            "w, h = int(sys.argv[2]), int(sys.argv[3])\n"
            "raw = b''.join(b'\\0' + bytes(v for x in range(w) for v in (y * 40 % 256, x * 2 % 256, x % 256))"
            " for y in range(h))\n"
            "def chunk(kind, data):\n"
            "    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))\n"
            "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))\n"
            "png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')\n"
            "open(sys.argv[1], 'wb').write(png)\n";
        const auto python = dfutool::testing::runTool(
            VQ_PYTHON3, {"-c", script, folder / name, std::to_string(width), std::to_string(height)}, "/");
        ASSERT_EQ(python.status, 0) << python.err;
    }

    // A 24-bit bottom-up Windows bitmap of one row of two pixels.
    void writeBmp(const std::string& name)
    {
        writeBytes(folder / name, {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,           // file header
                                   40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,         // size, 2 x 1, 24 bits
                                   0,  0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0xFF, 0, 0, 0, 0xFF, 0, 0, 0});  // blue, green, padding
    }
};

TEST_F(PicdfuProgram, ADescriptionWithoutImagesGivesThe28ByteFile)
{
    writeText(folder / "desc.yaml", kEmptyDescription);
    const auto result = run({"desc.yaml"});
    EXPECT_EQ(result.status, 0) << result.err;
    const Bytes file = readBytes(folder / "desc.dfu");
    ASSERT_EQ(file.size(), 28U);
    EXPECT_THAT(Bytes(file.begin(), file.begin() + 24),
                ElementsAre(0x07, 0x42, 0x6D, 0x69, 12, 0, 0, 0, 0, 0, 0, 0,           // BLOB
                            0x02, 0x07, 0x21, 0x10, 0x12, 0x34, 0x10, 0x00, 'G', 'M', 'I', 16));
    const std::uint32_t checksum = dfutool::testing::pythonImageChecksum(folder / "desc.dfu", 24);
    EXPECT_THAT(Bytes(file.begin() + 24, file.end()),
                ElementsAre(checksum >> 24, (checksum >> 16) & 0xFF, (checksum >> 8) & 0xFF, checksum & 0xFF));

    std::unique_ptr<dfutool::FirmwareImage> image;
    ASSERT_TRUE(dfutool::FirmwareImage::readFile(folder / "desc.dfu", image, 0));
    EXPECT_EQ(image->format, dfutool::FirmwareImage::eFormatIMG);
    EXPECT_TRUE(image->checksumMatches());
}

TEST_F(PicdfuProgram, PicturesBecomeRecordsAndA101PixelPngIsWidenedTo102)
{
    writePng("wide.png", 101, 2);
    writeBmp("small.bmp");
    writeText(folder / "desc.yaml", "bcdDevice: 1\nidProduct: 2\ndisplay: 3\nimages: [wide.png, {small.bmp: 4}]\n");
    const auto result = run({"desc.yaml", "out.img"});
    ASSERT_EQ(result.status, 0) << result.err;

    const Bytes file = readBytes(folder / "out.img");
    ASSERT_GE(file.size(), 28U + 16);
    EXPECT_EQ(file[8], 2);
    const std::size_t first = file[12] | file[13] << 8;
    const std::size_t firstLength = file[16] | file[17] << 8;
    const std::size_t second = file[20] | file[21] << 8;
    EXPECT_EQ(first, 28U);
    EXPECT_EQ(firstLength, 16U + 102 * 2 * 2 + 4);
    EXPECT_EQ(second, first + firstLength);
    EXPECT_THAT(Bytes(file.begin() + first, file.begin() + first + 16),
                ElementsAre(0x84, 0, 3, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 102, 0, 2));
    for (std::size_t row = 0; row < 2; ++row) {
        const std::size_t edge = first + 16 + (row * 102 + 100) * 2;
        EXPECT_EQ(file[edge + 2], file[edge]) << row;
        EXPECT_EQ(file[edge + 3], file[edge + 1]) << row;
    }
    EXPECT_THAT(Bytes(file.begin() + second, file.begin() + second + 16),
                ElementsAre(0x84, 0, 4, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1));
}

TEST_F(PicdfuProgram, OutputNamesStayBesideTheDescription)
{
    std::filesystem::create_directory(folder / "a.b");
    writeText(folder / "a.b/desc", kEmptyDescription);
    writeText(folder / "plain", kEmptyDescription);
    writeText(folder / "self.dfu", kEmptyDescription);
    for (const char* description : {"a.b/desc", "plain", "self.dfu"})
        EXPECT_EQ(run({description}).status, 0) << description;
    EXPECT_TRUE(std::filesystem::exists(folder / "a.b/desc.dfu"));
    EXPECT_FALSE(std::filesystem::exists(folder / "a.dfu"));
    EXPECT_TRUE(std::filesystem::exists(folder / "plain.dfu"));
    EXPECT_EQ(readBytes(folder / "self.dfu").front(), 'b') << "the description is never overwritten";
    EXPECT_EQ(readBytes(folder / "self.dfu.dfu").size(), 28U);
}

TEST_F(PicdfuProgram, FailuresReturnTheirStatusAndWriteNoFile)
{
    writeText(folder / "too-big.yaml", "bcdDevice: 1\nidProduct: 2\nmaxSize: 11\nimages: []\n");
    writeText(folder / "fits.yaml", "bcdDevice: 1\nidProduct: 2\nmaxSize: 12\nimages: []\n");
    writeText(folder / "picture.yaml", "bcdDevice: 1\nidProduct: 2\nimages: [desc.yaml]\n");
    writeText(folder / "invalid.yaml", "bcdDevice: 1\nidProduct: [\n");
    writeText(folder / "incomplete.yaml", "bcdDevice: 1\nimages: []\n");
    writeText(folder / "desc.yaml", kEmptyDescription);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"missing.yaml", "out.dfu"}, 255, "Input file not found: 'missing.yaml' (No such file or directory)\n"},
        {{"picture.yaml", "out.dfu"}, 253, "Error reading picture 'desc.yaml'\n"},  // opens, holds no picture
        {{"too-big.yaml", "out.dfu"}, 251, "Error: BLOB does not fit into requested image size (12 vs. 11)\n"},
        {{"invalid.yaml", "out.dfu"}, 1, "Error in input file 'invalid.yaml': "},
        {{"incomplete.yaml", "out.dfu"}, 1, "Error in input file 'incomplete.yaml': "},
        {{"desc.yaml", "no/such/folder.dfu"}, 252, "Error writing output file 'no/such/folder.dfu': No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const auto result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments[0];
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(folder / "out.dfu")) << c.arguments[0];
    }
    EXPECT_EQ(run({"fits.yaml", "out.dfu"}).status, 0) << "a BLOB of exactly maxSize fits";
}

TEST_F(PicdfuProgram, WrongArgumentsPrintTheUsage)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"-h"}, {"-x", "desc.yaml"}, {"a", "b", "c"}}) {
        const auto result = run(arguments);
        EXPECT_EQ(result.status, 246);
        EXPECT_THAT(result.out, StartsWith("\n * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n\n"
                                           "    VQ IMG BLOB creation tool\n    Version " + std::string(toolcli::projectVersion()) + "\n\n"
                                           "    Usage: picdfu <inFileName> [outFileName]\n"));
        EXPECT_THAT(result.out, HasSubstr("          <image name>: <display ID>\n\n"));
    }
}

}  // namespace
}  // namespace picdfu
