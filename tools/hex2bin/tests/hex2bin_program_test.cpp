/*
 * Runs the built converter as a separate process in a test folder and checks its status, its two
 * output streams and the files it leaves. Negative results of run show up as their low 8 bits: -1
 * is 255, -2 is 254, -3 is 253, -4 is 252 and -5 is 251. The inputs are tiny hand-written records,
 * so the expected bytes can be worked out from the text.
 */
#include "tool_run.hpp"
#include "toolcli/family_options.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace hex2bin {
namespace {

using dfutool::testing::Bytes;
using dfutool::testing::readBytes;
using dfutool::testing::writeText;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class Hex2binProgram : public dfutool::testing::ProgramTest {
protected:
    Hex2binProgram() : ProgramTest(VQ_HEX2BIN_PROGRAM) {}
};

TEST_F(Hex2binProgram, ConvertsARecordIntoTheFilledWindow)
{
    // Count 04, address 0000, type 00, four data bytes and checksum F2. They fill addresses 0 to
    // 3, and 4 to 7 keep the fill word.
    writeText(folder / "in.hex", ":0400000001020304F2\n");
    const auto result = run({"-x", "in.hex", "-b", "out.bin", "-o", "0", "-l", "8"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "writing to bin file\n");
    EXPECT_EQ(readBytes(folder / "out.bin"), (Bytes{1, 2, 3, 4, 0xFF, 0x3F, 0xFF, 0x3F}));
}

TEST_F(Hex2binProgram, RecordErrorsEndWithTheirStatusAndWriteNoFile)
{
    struct Case {
        const char* text;
        int status;
        const char* message;
    };
    // Only the first record has a wrong checksum, one too high. The other two have valid ones, so
    // it is their type that is refused.
    const Case cases[] = {
        {":0400000001020304F3\n", 254, "Checksum error in line 1! file: F3  calc: F2\n"},
        {":020000021000EC\n", 251, "ERROR: extended segment address  found!"},
        {":00000006FA\n", 253, "ERROR: unknown record type 06 in line 1\n"},
    };
    for (const auto& c : cases) {
        writeText(folder / "in.hex", c.text);
        const auto result = run({"-x", "in.hex", "-b", "out.bin", "-l", "0x10"});
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_THAT(result.err, StartsWith(c.message));
        // Reading fails before the output is opened, so not even an empty file may appear.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.bin")) << c.text;
    }
}

TEST_F(Hex2binProgram, WithoutALengthTheWindowIsTheInputSizePlusTheOffset)
{
    // 19 characters and the newline; with the offset of 2 the window ends at 22 and again holds 20
    // bytes.
    writeText(folder / "in.hex", ":0400000001020304F2\n");  // 20 bytes
    const auto result = run({"-x", "in.hex", "-b", "out.bin", "-o", "0x2"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "computed length: 22\nwriting to bin file\n");
    // Addresses 0 and 1 lie below the window, so bytes 1 and 2 are cut off and 3 and 4 come first.
    // The fill resumes at address 4, an even one, with 0xFF.
    const Bytes expected{3, 4, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF, 0x3F,
                         0xFF, 0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF, 0x3F, 0xFF, 0x3F};
    EXPECT_EQ(readBytes(folder / "out.bin"), expected);

    ASSERT_EQ(run({"-x", "in.hex", "-b", "window.bin", "-o", "0x400", "-l", "0x4000"}).status, 0);
    // The length option is an end address: 0x4000 - 0x400 is 0x3C00.
    EXPECT_EQ(std::filesystem::file_size(folder / "window.bin"), 0x3C00U);
}

TEST_F(Hex2binProgram, CommandLineErrorsPrintTheUsage)
{
    writeText(folder / "in.hex", ":00000001FF\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // "12k" fails on its last character, "123456789" for having nine digits.
    const Case cases[] = {
        {{"-x", "in.hex"}, "\nERROR: no binary output file selected!\n\n"},
        {{"-b", "out.bin"}, "\nERROR: no intel hex input file selected!\n\n"},
        {{"-x", "in.hex", "-b", "out.bin", "-l", "12k"}, "\nERROR: invalid number '12k'!\n\n"},
        {{"-x", "in.hex", "-b", "out.bin", "-o", "123456789"}, "\nERROR: invalid number '123456789'!\n\n"},
    };
    for (const auto& c : cases) {
        const auto result = run(c.arguments);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.err, c.message);
        EXPECT_THAT(result.out, HasSubstr("Usage: VQHex2bin [OPTIONS] <parameter>\n"));
    }
    // The -x lacks its value, yet help takes precedence and the status is 0.
    const auto help = run({"-h", "-x"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, StartsWith(" * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n\n"
                                     "VQ hex to binary file converter\n\nVersion " + std::string(toolcli::projectVersion()) + "\n\n"));
    EXPECT_THAT(help.out, HasSubstr("\t -h \t| \t-\t| print usage (this message)\n"
                                    "\nExample: VQhex2bin -x firmware_v2.hex -b firmware_v2.bin -o 0x400 -l 0x4000\n"
                                    " (convert firmware_v2 hex file to binary with offset 0x400 and length 0x4000)"
                                    "\n\n * * *"));
}

TEST_F(Hex2binProgram, FileProblemsAndOversizedWindowsAreReported)
{
    // Just an end-of-file record, enough for a valid input without data.
    writeText(folder / "in.hex", ":00000001FF\n");
    const auto missing = run({"-x", "missing.hex", "-b", "out.bin"});
    EXPECT_EQ(missing.status, 255);
    EXPECT_EQ(missing.err, "ERR: unable to read input file (missing.hex): No such file or directory\n");

    // 4294967295 is 0xFFFFFFFF, and the limit of 256 MiB is 268435456 bytes. The size is refused
    // before any record is read, so no EOF message precedes the error.
    const auto huge = run({"-x", "in.hex", "-b", "out.bin", "-l", "0xFFFFFFFF"});
    EXPECT_EQ(huge.status, 255);
    EXPECT_EQ(huge.err, "ERROR: the binary of 4294967295 bytes exceeds the limit of 268435456 bytes\n");
    // The limit applies to the 16 bytes between offset and end, not to the end address itself.
    EXPECT_EQ(run({"-x", "in.hex", "-b", "out.bin", "-o", "0xF0000000", "-l", "0xF0000010"}).status, 0)
        << "a small window high up is fine";

    const auto unopenable = run({"-x", "in.hex", "-b", "no/such/folder.bin", "-l", "4"});
    EXPECT_EQ(unopenable.status, 252);
    // The EOF message comes first because the whole input is read before the output is opened.
    EXPECT_EQ(unopenable.err, "EOF found in line 1\nERROR: failed to open no/such/folder.bin: No such file or directory\n");

    // The high window above has written this file; it must go, or the last check of this test
    // would find it.
    std::filesystem::remove(folder / "out.bin");
    std::filesystem::create_directory(folder / "folder.hex");
    const auto folderInput = run({"-x", "folder.hex", "-b", "out.bin", "-l", "4"});
    EXPECT_EQ(folderInput.status, 255);
    EXPECT_EQ(folderInput.err, "ERR: unable to read input file (folder.hex): is a folder\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

TEST_F(Hex2binProgram, AFailedWriteKeepsTheExistingOutputAndLeavesNoPartialFile)
{
    writeText(folder / "in.hex", ":00000001FF\n");
    // The old content must differ from what the tool would write, so that a replaced file is
    // noticed.
    writeText(folder / "out.bin", "old");
    // A file-size limit of one block of 512 bytes, its signal ignored, makes
    // the write of 64 KiB fail.
    const auto limited = dfutool::testing::runTool(
        "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", VQ_HEX2BIN_PROGRAM, "-x", "in.hex", "-b",
                    "out.bin", "-l", "0x10000"},
        folder.path());
    // In the shell command, $0 is the converter and the remaining words are its arguments; exec
    // makes its status the one seen here. The 64 KiB are all fill words, as the input has no data.
    EXPECT_EQ(limited.status, 252);
    EXPECT_EQ(limited.err, "EOF found in line 1\nERROR: failed to write out.bin\n");
    EXPECT_EQ(readBytes(folder / "out.bin"), (Bytes{'o', 'l', 'd'}));
    // The two entries are in.hex and out.bin; a leftover temporary file in this folder would make
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2) << "no partial file";
}

}  // namespace
}  // namespace hex2bin
