#include "bootflash/cyacd_file.hpp"
#include "bootflash/packets.hpp"
#include "bootflash/result_codes.hpp"
#include "child_process.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

namespace bootflash {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t pythonX25(Bytes const& bytes)
{
    std::string list;
    for (auto byte : bytes)
        list += std::to_string(byte) + ",";
    const auto run = VQ::GP::testing::runProgram(
        {VQ_PYTHON3, "-c",
         "import crcmod.predefined; print(crcmod.predefined.mkCrcFun('x-25')(bytes([" + list + "])))"},
        {});
    if (run.exitCode != 0)
        throw std::runtime_error("python3 failed: " + run.err);
    return static_cast<std::uint16_t>(std::stoul(run.out));
}

TEST(PacketsTest, EnterBootloaderWithBothChecksums)
{
    EXPECT_EQ(buildCommand(eSumChecksum, 0x38, {}), (Bytes{0x01, 0x38, 0x00, 0x00, 0xC7, 0xFF, 0x17}));

    const Bytes crc = buildCommand(eCRCChecksum, 0x38, {});
    const std::uint16_t expected = pythonX25({0x01, 0x38, 0x00, 0x00});
    EXPECT_EQ(crc, (Bytes{0x01, 0x38, 0x00, 0x00, static_cast<std::uint8_t>(expected >> 8),
                          static_cast<std::uint8_t>(expected), 0x17}));  // high byte first
    const Bytes data = {0x01, 0x02, 0x00};
    const Bytes verify = buildCommand(eCRCChecksum, 0x3A, data);
    EXPECT_EQ(verify[7] << 8 | verify[8], pythonX25({0x01, 0x3A, 0x03, 0x00, 0x01, 0x02, 0x00}));
}

TEST(PacketsTest, Responses)
{
    struct Case {
        Bytes response;
        std::size_t expected;
        int result;
    };
    const Case cases[] = {
        {{0x01, 0x00, 0x01, 0x00, 0x5A, 0x00, 0x00, 0x17}, 1, eSuccess},
        {{0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0x17, 0x00}, 1, eBootloaderError + 5},  // status before length
        {{0x02, 0x00, 0x01, 0x00, 0x5A, 0x00, 0x00, 0x17}, 1, eInvalidData},
        {{0x01, 0x00, 0x02, 0x00, 0x5A, 0x00, 0x00, 0x17}, 1, eInvalidData},
        {{0x01, 0x00, 0x01, 0x00, 0x5A, 0x00, 0x00, 0x16}, 1, eInvalidData},
        {{0x01, 0x00, 0x00, 0x00}, 0, eInvalidData},
    };
    for (auto const& c : cases) {
        Bytes data;
        EXPECT_EQ(parseResponse(c.response, c.expected, data), c.result);
        EXPECT_EQ(data, c.result == eSuccess ? Bytes{0x5A} : Bytes{});
    }
}

TEST(CyacdFileTest, HeaderAndRows)
{
    CyacdHeader header;
    ASSERT_EQ(parseHeader("1E9602AA11", 1, header), eSuccess);
    EXPECT_EQ(header.siliconId, 0x1E9602AAu);
    EXPECT_EQ(header.siliconRevision, 0x11);
    EXPECT_EQ(header.checksumType, eSumChecksum);
    ASSERT_EQ(parseHeader("1e9602aa1101", 1, header), eSuccess);
    EXPECT_EQ(header.checksumType, eCRCChecksum);
    EXPECT_EQ(parseHeader("1E9602AA", 1, header), eChecksumMismatch);
    EXPECT_EQ(parseHeader("1E9602AA1", 1, header), eChecksumMismatch);

    struct Case {
        char const* line;
        int result;
    };
    const Case cases[] = {
        {":00", eInvalidLength},
        {"0000010002AABB", eInvalidCommand},
        {":000001000", eInvalidLength},
        {":0000010003AABB00", eInvalidData},  // three data bytes announced, two there
        {":0000050002AABB9F", eSuccess},
    };
    for (auto const& c : cases) {
        CyacdRow row;
        EXPECT_EQ(parseRow(c.line, 2, row), c.result) << c.line;
    }
    CyacdRow row;
    ASSERT_EQ(parseRow(":0100050002aabb9f", 2, row), eSuccess);
    EXPECT_EQ(row.arrayId, 1);
    EXPECT_EQ(row.rowNumber, 5);
    EXPECT_EQ(row.data, (Bytes{0xAA, 0xBB}));
    EXPECT_EQ(row.checksum, 0x9F);
}

TEST(CyacdFileTest, AHexDigitThatIsNoneIsAnErrorWithItsLine)
{
    CyacdRow row;
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseRow(":00000500G2AABB9F", 7, row), eFileError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: line 7 of the bootloadable file holds 'G', which is not a hexadecimal digit\n");
    CyacdHeader header;
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseHeader("1E96 2AA11", 1, header), eChecksumMismatch);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: line 1 of the bootloadable file holds ' ', which is not a hexadecimal digit\n");
}

TEST(CyacdFileTest, LinesEndAtTheEndOfTheFileWithOrWithoutALineEnd)
{
    dfutool::testing::TemporaryFolder folder;
    const std::string path = folder / "fw.cyacd";
    for (char const* text : {"header\r\n:row\r\n", "header\n:row"}) {
        dfutool::testing::writeText(path, text);
        CyacdFile file;
        ASSERT_TRUE(file.open(path));
        std::string line;
        EXPECT_EQ(file.readLine(line), eSuccess);
        EXPECT_EQ(line, "header");
        EXPECT_EQ(file.readLine(line), eSuccess);
        EXPECT_EQ(line, ":row");
        EXPECT_EQ(file.lineNumber(), 2u);
        EXPECT_EQ(file.readLine(line), eEndOfFile);
    }
    dfutool::testing::writeText(path, std::string(800, 'A') + "\n");
    CyacdFile file;
    ASSERT_TRUE(file.open(path));
    std::string line;
    EXPECT_EQ(file.readLine(line), eSuccess);
    EXPECT_EQ(line.size(), CyacdFile::kMaxLineLength);
    EXPECT_EQ(file.readLine(line), eSuccess);  // the rest of the line
    EXPECT_EQ(line.size(), 800 - CyacdFile::kMaxLineLength);
    EXPECT_FALSE(CyacdFile().open(folder / "missing.cyacd"));
    EXPECT_EQ(CyacdFile().readLine(line), eFileError);
}

TEST(CyacdFileTest, ApplicationNumberFromTheFileName)
{
    EXPECT_EQ(applicationNumber("/a/b_c/firmware_2.cyacd"), std::optional<std::uint8_t>(2));
    EXPECT_EQ(applicationNumber("firmware_F.cyacd"), std::optional<std::uint8_t>(15));
    EXPECT_EQ(applicationNumber("firmware_0.cyacd"), std::nullopt);
    EXPECT_EQ(applicationNumber("firmware_12.cyacd"), std::nullopt);
    EXPECT_EQ(applicationNumber("firmware.cyacd"), std::nullopt);
}

}  // namespace
}  // namespace bootflash
