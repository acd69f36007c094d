/*
 * Runs the built rawdfu program on small files in a test folder and checks its exit status, its
 * messages and the files it leaves. The fixture supplies `run` and the folder through its base
 * class, and `readImage` loads a written file back so that its ids, length and checksum can be
 * compared. Where a test makes several runs, later ones may use files that earlier ones wrote, so
 * their order matters.
 */
#include "dfutool/image/firmware_image.hpp"

#include "tool_run.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace rawdfu {
namespace {

using dfutool::FirmwareImage;
using dfutool::testing::Bytes;
using dfutool::testing::readBytes;
using dfutool::testing::writeBytes;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class RawdfuProgram : public dfutool::testing::ProgramTest {
protected:
    // `VQ_RAWDFU_PROGRAM` is a macro that the build has to define as the path of the program under
    // test.
    RawdfuProgram() : ProgramTest(VQ_RAWDFU_PROGRAM) {}

    std::unique_ptr<FirmwareImage> readImage(const std::string& name)
    {
        std::unique_ptr<FirmwareImage> image;
        // EXPECT records a failure with the file's name and goes on, so the pointer is returned
        // even when reading failed.
        EXPECT_TRUE(FirmwareImage::readFile(folder / name, image, 0)) << name;
        return image;
    }
};

TEST_F(RawdfuProgram, PadsATenByteInputTo256BytesBeforeTheSuffix)
{
    writeBytes(folder / "in.bin", Bytes(10, 0xAB));
    const auto result = run({"in.bin", "-d", "0x2110", "-v", "3", "-p", "0x100"});
    EXPECT_EQ(result.status, 0);
    char vendor[5];
    // The message prints the vendor id with four lower-case hex digits; with the terminating null
    // they fill the 5 bytes exactly.
    std::snprintf(vendor, sizeof vendor, "%04x", FirmwareImage::kMakerVendorId);
    EXPECT_THAT(result.err, EndsWith(std::string("\nConverting 'in.bin' to DFU file for VID 0x") + vendor
                              + " PID 0x2110 v3\nPadding to size of 256 bytes\nResult written to file in.dfu\n\n"));

    const auto image = readImage("in.dfu");
    // Ends the test here if there is no image, before the checks below use the pointer.
    ASSERT_TRUE(image);
    // 256 bytes of padded content and 16 of suffix.
    EXPECT_EQ(image->length(), 272U);
    EXPECT_EQ(image->format, FirmwareImage::eFormatDFU);
    EXPECT_EQ(image->vendorId, FirmwareImage::kMakerVendorId);
    EXPECT_EQ(image->productId, 0x2110);
    EXPECT_EQ(image->version, 3);
    EXPECT_TRUE(image->checksumMatches());
    // Index 9 is the last input byte, 10 the first padding byte and 255 the last one before the
    // suffix.
    EXPECT_EQ(image->data()[9], 0xAB);
    EXPECT_EQ(image->data()[10], 0x00);
    EXPECT_EQ(image->data()[255], 0x00);
}

TEST_F(RawdfuProgram, AnImageFileIsRestampedWithoutItsOldSuffix)
{
    writeBytes(folder / "in.bin", Bytes(40, 0x11));
    // This run stamps the ids and the version that the next two runs must find in the suffix of
    // "first.dfu".
    ASSERT_EQ(run({"in.bin", "-u", "0x1234", "-d", "0x2100", "-v", "7", "-o", "first.dfu"}).status, 0);
    // Without "-d" the given 0x4321 is not used, so 0x1234 has to survive while the format
    // changes.
    ASSERT_EQ(run({"first.dfu", "-u", "0x4321", "-f", "sf2r", "-o", "second.sf2r"}).status, 0)
        << "a vendor id alone changes nothing";
    ASSERT_EQ(run({"first.dfu", "-p", "0x100", "-o", "padded.dfu"}).status, 0);

    const auto second = readImage("second.sf2r");
    // 40 bytes of content and one suffix of 16; a second suffix behind the first would make it 72.
    EXPECT_EQ(second->length(), 56U);
    EXPECT_EQ(second->format, FirmwareImage::eFormatSF2R);
    EXPECT_EQ(second->vendorId, 0x1234);
    EXPECT_EQ(second->productId, 0x2100);
    EXPECT_EQ(second->version, 7);
    EXPECT_TRUE(second->checksumMatches());
    // The 40 bytes are padded to 256 and a suffix of 16 follows. Had the old suffix stayed in, it
    // would lie inside the padded part.
    EXPECT_EQ(readImage("padded.dfu")->length(), 272U);
}

TEST_F(RawdfuProgram, DefaultOutputNamesLandInTheWorkingFolder)
{
    std::filesystem::create_directory(folder / "dir");
    // In turn: a result that equals the input gets the extension twice, the input's folder is
    // dropped, a name without a dot is kept whole, and a name with nothing before its dot becomes
    // "outfile". The second row writes over the input of the first, which has been used by then.
    const std::pair<const char*, const char*> cases[] = {
        {"fw.dfu", "fw.dfu.dfu"}, {"dir/fw.dfu", "fw.dfu"}, {"firmware", "firmware.dfu"}, {".bin", "outfile.dfu"}};
    for (const auto& [input, output] : cases) {
        writeBytes(folder / input, Bytes(20, 1));
        const auto result = run({input});
        EXPECT_EQ(result.status, 0) << input;
        EXPECT_THAT(result.err, HasSubstr(std::string("Result written to file ") + output + "\n")) << input;
        EXPECT_TRUE(std::filesystem::exists(folder / output)) << output;
    }
    writeBytes(folder / "in.bin", Bytes(20, 1));
    EXPECT_EQ(run({"in.bin", "-f", "img"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "in.img"));
}

TEST_F(RawdfuProgram, WritesCSourceToStandardOutputOrAFile)
{
    writeBytes(folder / "in.bin", Bytes(3, 0x5A));
    // No version is given and a raw binary brings none, so the define shows 0x0.
    const auto printed = run({"in.bin", "-s", "-d", "0x2120", "-i", "boot"});
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, "#define BOOT_VERSION_TAMK3 0x0\nconst unsigned char TamsorVOV3boot[3] = {\n"
                           "0x5a, 0x5a, 0x5a\n};\n");

    // Without a device and an identifier the names fall back to "FW" and "image".
    EXPECT_EQ(run({"in.bin", "-s", "-o", "image.c"}).status, 0);
    const Bytes source = readBytes(folder / "image.c");
    EXPECT_EQ(std::string(source.begin(), source.end()),
              "#define VERSION_FW 0x0\nconst unsigned char imageFW[3] = {\n0x5a, 0x5a, 0x5a\n};\n");
    const auto unwritable = run({"in.bin", "-s", "-o", "no/such/image.c"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_THAT(unwritable.err, EndsWith("-> ERROR: failed to open 'no/such/image.c' for writing. (No such file or directory)\n"));
}

TEST_F(RawdfuProgram, UnreadableInputsAndUnwritableOutputsFail)
{
    writeBytes(folder / "empty.bin", {});
    writeBytes(folder / "in.bin", Bytes(4, 1));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // Reading and writing failures share status 1, so the message is what tells them apart.
    const Case cases[] = {
        {{"missing.bin"}, 1, "-> ERROR: failed to open 'missing.bin'. (No such file or directory)\n"},
        {{"empty.bin"}, 1, "-> ERROR: 'empty.bin' is empty.\n"},
        {{"in.bin", "-o", "no/such/out.dfu"}, 1, "-> ERROR: failed to open 'no/such/out.dfu'. (No such file or directory)\n"},
    };
    for (const auto& c : cases) {
        const auto result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments[0];
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.arguments[0];
    }
}

TEST_F(RawdfuProgram, UsageErrorsAndHelpExitWith255)
{
    // 254 is one below the smallest padding that the parser accepts.
    const auto usage = run({"in.bin", "-p", "254"});
    EXPECT_EQ(usage.status, 255);
    EXPECT_THAT(usage.out, StartsWith("\n * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n\n"
                                      "    VQ bin file tool\n"));
    EXPECT_THAT(usage.out, Not(HasSubstr("Help:")));
    const auto help = run({"-h"});
    // Help asked for ends with the same status as a usage error; the "Help:" section tells the two
    // apart.
    EXPECT_EQ(help.status, 255);
    EXPECT_THAT(help.out, HasSubstr("    Help:\n"));
}

}  // namespace
}  // namespace rawdfu
