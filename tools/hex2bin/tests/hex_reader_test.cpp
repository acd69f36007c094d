#include "hex2bin/hex2bin.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace hex2bin {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ReadOutcome {
    Result result;
    std::string messages;
};

ReadOutcome readText(const std::string& text, Image& image)
{
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* messages = open_memstream(&buffer, &size);
    const Result result = readHexFile(in, image, messages);
    std::fclose(messages);
    std::fclose(in);
    ReadOutcome outcome{result, std::string(buffer, size)};
    std::free(buffer);
    return outcome;
}

TEST(HexValue, ReadsDigitsOfEitherCaseAndRefusesAnythingElse)
{
    EXPECT_EQ(hexValue("", 0), 0U);
    EXPECT_EQ(hexValue("fF", 2), 0xFFU);
    EXPECT_EQ(hexValue("1234abCD", 8), 0x1234ABCDU);
    EXPECT_EQ(hexValue("12345", 2), 0x12U) << "only `count` characters count";
    for (const char* text : {"g", "0x", " 1", "-1"})
        EXPECT_FALSE(hexValue(text, 2)) << text;
}

TEST(HexReader, MalformedRecordsEndTheRunWithTheirLineAndResult)
{
    struct Case {
        const char* text;
        Result result;
        const char* messages;
    };
    const Case cases[] = {
        {"\n", eRecordError, "Error in line 1: missing start code (:)\n"},
        {":00000001FF\n\n", eRecordError, "EOF found in line 1\nError in line 2: missing start code (:)\n"},
        {":00000001FF\n:00000001F", eRecordError, "EOF found in line 1\nError in line 2: record too short\n"},
        {":0400000001020304\n", eRecordError, "Error in line 1: record too short\n"},
        {":FF0000000102030405\n", eRecordError, "Error in line 1: record too short\n"},
        {":0400000001020G04F2\n", eRecordError, "Error in line 1: invalid hex digit\n"},
        {":0400000001020304 2\n", eRecordError, "Error in line 1: invalid hex digit\n"},
        {":0400000001020304F3\n", eRecordError, "Checksum error in line 1! file: F3  calc: F2\n"},
        {":00000004FC\n", eRecordError, "Error in line 1: record too short\n"},
        {":0100000400FB\n", eRecordError, "Error in line 1: record too short\n"},
        {":020000021000EC\n", eUnsupportedRecord,
         "ERROR: extended segment address  found! extended segment addresses are not supported by VQhex2bin "
         "tool!\n"},
        {":0400000300003800C1\n", eUnsupportedRecord,
         "ERROR: start segment address  found! start segment addresses are not supported by VQhex2bin tool!\n"},
        {":04000005000000CD2A\n", eUnsupportedRecord,
         "ERROR: start line address  found! start line addresses are not supported by VQhex2bin tool!\n"},
        {":00000006FA\n", eUnknownRecord, "ERROR: unknown record type 06 in line 1\n"},
    };
    for (const auto& c : cases) {
        Image image(0, 16);
        const auto outcome = readText(c.text, image);
        EXPECT_EQ(outcome.result, c.result) << c.text;
        EXPECT_EQ(outcome.messages, c.messages) << c.text;
    }
}

TEST(HexReader, DataLandsInsideTheWindowAndTheFillWordElsewhere)
{
    Image image(0, 0x100);
    const auto outcome = readText(":0400000001020304F2\r\n"
                                  ":00000001FF\n"            // reading goes on after the end record
                                  ":0200fe00aabb9b\n"        // lower case; last byte at end - 1
                                  ":0200FF00CCDD56\n"        // would reach the end
                                  ":020000040001F9\n"        // upper address 1
                                  ":020000007788FF\n",       // at 0x10000: outside
                                  image);
    EXPECT_EQ(outcome.result, eSuccess);
    EXPECT_EQ(outcome.messages, "EOF found in line 2\n#   4 IGNORED addr=000000FF\n#   6 IGNORED addr=00010000\n");
    const Bytes& bytes = image.bytes();
    ASSERT_EQ(bytes.size(), 0x100U);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{1, 2, 3, 4, 0xFF, 0x3F, 0xFF, 0x3F}));
    EXPECT_EQ(bytes[0xFE], 0xAA);
    EXPECT_EQ(bytes[0xFF], 0xBB);
}

TEST(HexReader, TheWindowStartsAtTheOffsetAndAnOddEndFinishesWithFF)
{
    Image image(0x3FF, 0x403);
    const auto outcome = readText(":0403FE001122334451\n", image);
    EXPECT_EQ(outcome.result, eSuccess);
    EXPECT_EQ(image.bytes(), (Bytes{0x22, 0x33, 0x44, 0xFF}));

    Image odd(0, 5);
    EXPECT_EQ(odd.bytes(), (Bytes{0xFF, 0x3F, 0xFF, 0x3F, 0xFF}));
    EXPECT_TRUE(Image(0x10, 0x10).bytes().empty());
    EXPECT_TRUE(Image(0x20, 0x10).bytes().empty());
}

TEST(HexReader, AddressesNearTheTopDoNotWrapIntoTheWindow)
{
    Image image(0, 0x10);
    const auto outcome = readText(":02000004FFFFFC\n"
                                  ":04FFFF0001020304F4\n",
                                  image);
    EXPECT_EQ(outcome.result, eSuccess);
    EXPECT_EQ(outcome.messages, "#   2 IGNORED addr=FFFFFFFF\n");
    EXPECT_EQ(image.bytes()[0], 0xFF);
}

}  // namespace
}  // namespace hex2bin
