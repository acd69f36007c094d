/*
 * Checks how a layout text is parsed, how a payload is printed by that layout and which report ids
 * are used for LEDs. No device or bus is involved: the texts go through HIDReportLayout::parse,
 * and the results are compared as sizes, strings or id lists. Counts and ids in a layout text are
 * hexadecimal, which most of the expected numbers depend on.
 */
#include "hidtool/report_fields.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>

namespace hidtool {
namespace {

using VQ::Kestrel2::HIDReportDescription;
using VQ::Kestrel2::HIDReportLayout;
using Bytes = std::vector<std::uint8_t>;

TEST(HIDReportLayoutTexts, SizesTracesAndFaults)
{
    // Sizes are whole bytes per group. In the second text b28 is 40 bits or 5 bytes and n2 adds 1,
    // giving 6; report 2 needs 1 + 24 + 2 = 27. Three 12-bit values round up to 5 bytes, and D2
    // adds 8 for 13. The last count is limited to 0xFFFFFFFF before it is multiplied by 4, so the
    // size needs 64 bits.
    const struct {
        char const* text;
        bool valid;
        std::uint8_t id;
        std::uint64_t size;  // of `id`
        char const* trace;   // nullptr: not compared
    } cases[] = {
        {"", true, 1, 0, ""},
        {"I-1 b28 n2 I-2 b8 WC b10", true, 1, 6,
         "\nReport(I): ID(01) Size(1) Count(40) Size(4) Count(2) "
         "\nReport(I): ID(02) Size(1) Count(8) Size(16) Count(12) Size(1) Count(16) "},
        {"I-1 b28 n2 I-2 b8 WC b10", true, 2, 27, nullptr},
        {"I-1 B2A", true, 1, 42, nullptr},  // hexadecimal count
        {"I-1 B2A", true, 2, 0, nullptr},
        {"X-1 B1", false, 1, 0, ""},
        {"I-1 B0 O-80 B2", false, 0x80, 0, nullptr},  // report 1 ends with a count of 0
        {"F-FF B4", true, 0xFF, 4, "\nReport(F): ID(FF) Size(8) Count(4) "},
        {"I-1 N3 D2", true, 1, 13, nullptr},
        {"I-1 D123456789", true, 1, 0x3FFFFFFFCull, nullptr},  // no 32-bit wrap
    };
    for (auto const& c : cases) {
        HIDReportLayout layout;
        std::ostringstream trace;
        EXPECT_EQ(HIDReportLayout::parse(layout, c.text, &trace), c.valid) << c.text;
        EXPECT_EQ(layout.reportSize(c.id), c.size) << c.text;
        if (c.trace) {
            EXPECT_EQ(trace.str(), c.trace) << c.text;
        }
    }
}

// Prints the payload by the first report of the layout. A text without any report would make at()
// throw.
std::string printed(char const* layoutText, Bytes const& payload)
{
    HIDReportLayout layout;
    EXPECT_TRUE(HIDReportLayout::parse(layout, layoutText));
    std::ostringstream out;
    printFields(layout.reports.at(0), out, payload.data(), payload.size());
    return out.str();
}

TEST(HIDReportFieldPrinter, EverySize)
{
    // Two 12-bit values share three bytes, and the middle byte gives its high half to the first:
    // 34 52 61 is 5|34 and 61|2, printed as 534 612. In the n3 case the fourth 4-bit value of the
    // payload is not declared and stays out. A value whose bytes are not all there is dropped, as
    // the second one of W3 is.
    const struct {
        char const* layout;
        Bytes payload;
        std::string text;
    } cases[] = {
        {"I-1 b10", {0x01, 0x04}, " 00 0a   "},  // set bits, padded to three
        {"I-1 b10", {0x00, 0x00}, "         "},
        {"I-1 b10", {0xFF, 0xFF}, " 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f"},
        {"I-1 n3", {0x21, 0x43}, " 1 2 3"},
        {"I-1 B2", {0xAB, 0x05}, " ab 05"},
        {"I-1 N2", {0x34, 0x52, 0x61}, " 534 612"},
        {"I-1 N3", {0x34, 0x52, 0x61, 0xBC, 0xDA}, " 534 612 dbc"},  // odd count: the last value alone
        {"I-1 W1", {0x34, 0x12}, " 1234"},
        {"I-1 D1", {0x78, 0x56, 0x34, 0x12}, " 12345678"},
        {"I-1 b8 W2 B1", {0x80, 0x01, 0x00, 0x02, 0x00, 0x7F}, " 07       0001 0002 7f"},
        {"I-1 W3", {0x01, 0x00, 0x02}, " 0001"},  // cut by the payload's end
        {"I-1 B1 W1", {0x05}, " 05"},             // a group beyond the payload
        {"I-1 B2", {}, ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(printed(c.layout, c.payload), c.text) << c.layout;
}

TEST(HIDReportFieldPrinter, OddTwelveBitGroupStaysInsideItsGroup)
{
    // N1 occupies two bytes; the byte after it belongs to the next group.
    EXPECT_EQ(printed("I-1 N1 B1", {0x34, 0x52, 0x99}), " 534 99");
}

TEST(HIDReportFieldPrinter, UnknownSizeIsAnError)
{
    HIDReportDescription description;
    // Eight values of 3 bits fill three bytes. The printer writes the error once, steps over those
    // bytes and goes on with the next group, hence the 42.
    description.fields = {{3, 8}, {8, 1}};
    std::ostringstream out;
    const Bytes payload{0xFF, 0xFF, 0xFF, 0x42};
    printFields(description, out, payload.data(), payload.size());
    EXPECT_EQ(out.str(), "**error** 42");
}

TEST(HIDLEDReports, FromReport0x80OnWhileDeclaredEachIdOnce)
{
    const auto idsOf = [](std::string const& text) {
        HIDReportLayout layout;
        EXPECT_TRUE(HIDReportLayout::parse(layout, text));
        return ledReportIds(layout);
    };
    EXPECT_EQ(idsOf(""), Bytes{0x80});
    // The row ends at the first undeclared id: 0x83 is missing, so 0x84 is not reached. A feature
    // report counts as declared too. 0x80 is in the list even for an empty layout.
    EXPECT_EQ(idsOf("I-1 B2 O-80 B2A O-81 B2A F-82 B1 O-84 B1"), (Bytes{0x80, 0x81, 0x82}));
    EXPECT_EQ(idsOf("O-FF B1 O-0 B1"), Bytes{0x80});

    // A layout declaring every id: each is sent once, 0x7F last.
    std::string all;
    // After 0xFF the ids go on at 0, so the walk has to stop when it is back at 0x80.
    for (unsigned id = 0; id < 0x100; ++id)
        all += fmt::format("O-{:X} B1 ", id);
    const Bytes ids = idsOf(all);
    ASSERT_EQ(ids.size(), 256U);
    EXPECT_EQ(ids.front(), 0x80);
    EXPECT_EQ(ids.back(), 0x7F);
}

}  // namespace
}  // namespace hidtool
