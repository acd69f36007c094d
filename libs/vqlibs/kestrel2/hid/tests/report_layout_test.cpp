/*
 * Checks a parser of compact report texts: a kind letter, a dash and a hexadecimal id, then runs
 * of a size letter and a hexadecimal count. The tests parse such texts and read back the fields,
 * the byte sizes per id, the lookups and the trace. Parsing into a used layout appends, so sizes
 * and positions depend on what was parsed before.
 */
#include "kestrel2/hid/report_layout.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace VQ::Kestrel2 {
namespace {

TEST(HIDReportLayout, ReadsKindIdAndRuns)
{
    HIDReportLayout layout;
    ASSERT_TRUE(HIDReportLayout::parse(layout, "I-1 b28 n2"));
    ASSERT_EQ(layout.reports.size(), 1u);
    const HIDReportDescription& report = layout.reports[0];
    EXPECT_EQ(report.kind, 'I');
    EXPECT_EQ(report.reportId, 1);
    ASSERT_EQ(report.fields.size(), 2u);
    EXPECT_EQ(report.fields[0].bits, 1u);
    // The count is hexadecimal, so b28 means 40 single bits.
    EXPECT_EQ(report.fields[0].count, 40u);
    EXPECT_EQ(report.fields[1].bits, 4u);
    EXPECT_EQ(report.fields[1].count, 2u);
    // 40 * 1 + 2 * 4 = 48 bits, which is 6 bytes.
    EXPECT_EQ(layout.reportSize(1), 6u);
}

TEST(HIDReportLayout, PayloadLengthsOfEverySizeLetter)
{
    HIDReportLayout layout;
    ASSERT_TRUE(HIDReportLayout::parse(layout, "O-A1 BC8 W1 B1 F-F8 W2 B6 I-1 B2A I-2 N3 I-3 D2 b1 "));
    // 200 bytes, one 16-bit word and one more byte: 200 + 2 + 1.
    EXPECT_EQ(layout.reportSize(0xA1), 203u);
    EXPECT_EQ(layout.reportSize(0xF8), 10u);
    EXPECT_EQ(layout.reportSize(1), 42u);
    // N is 12 bits wide, and a partly filled byte counts as a whole one.
    EXPECT_EQ(layout.reportSize(2), 5u);  // 36 bits
    // Two 32-bit values and one bit are 65 bits, so a ninth byte is needed.
    EXPECT_EQ(layout.reportSize(3), 9u);
    // An id that no report has gives 0.
    EXPECT_EQ(layout.reportSize(4), 0u);
    ASSERT_TRUE(HIDReportLayout::parse(layout, "I-5 B123456789 "));
    EXPECT_EQ(layout.reportSize(5), 0xFFFFFFFFu);  // a count too large reads as the largest
}

TEST(HIDReportLayout, LowerCaseHexReadsLikeUpperCase)
{
    HIDReportLayout lower, upper;
    ASSERT_TRUE(HIDReportLayout::parse(lower, "O-a1 Bc8 "));
    ASSERT_TRUE(HIDReportLayout::parse(upper, "O-A1 BC8 "));
    EXPECT_EQ(lower.reports[0].reportId, upper.reports[0].reportId);
    EXPECT_EQ(lower.reportSize(0xA1), 200u);
}

TEST(HIDReportLayout, InvalidTextsKeepWhatWasReadBefore)
{
    const struct {
        const char* text;
        std::size_t reportsKept;
    } cases[] = {
        {"X-1 B1", 0},          // unknown kind
        {"I-1 I-2 B1", 1},      // report without a run
        {"I-1 B0 O-80 B2", 1},  // last run of a report has the count 0
        {"I-1 B1 Q4", 1},       // unknown size letter
        {"I-1 B1 O-2 B2 Z", 2},
    };
    for (const auto& c : cases) {
        // Each case needs its own layout, because entries of an earlier one would add to the
        // count.
        HIDReportLayout layout;
        EXPECT_FALSE(HIDReportLayout::parse(layout, c.text)) << c.text;
        EXPECT_EQ(layout.reports.size(), c.reportsKept) << c.text;
    }
}

TEST(HIDReportLayout, AppendsAndFindsByKindAndId)
{
    HIDReportLayout layout;
    ASSERT_TRUE(HIDReportLayout::parse(layout, ""));
    EXPECT_TRUE(layout.reports.empty());
    ASSERT_TRUE(HIDReportLayout::parse(layout, "I-80 B2 "));
    ASSERT_TRUE(HIDReportLayout::parse(layout, "O-80 B3 F-FF B1 "));
    ASSERT_EQ(layout.reports.size(), 3u);
    // Kind 0 matches any kind, so the first report with the id is found. reportSize also gives the
    // size of the first one, 2 and not 3.
    EXPECT_EQ(layout.find(0, 0x80), &layout.reports[0]);
    EXPECT_EQ(layout.find('O', 0x80), &layout.reports[1]);
    EXPECT_EQ(layout.find('F', 0x80), nullptr);
    EXPECT_EQ(layout.reportSize(0x80), 2u);
    EXPECT_EQ(layout.reports[2].reportId, 0xFF);  // ids keep their low 8 bits
}

TEST(HIDReportLayout, TraceShowsTheParsedStructure)
{
    HIDReportLayout layout;
    std::ostringstream trace;
    ASSERT_TRUE(HIDReportLayout::parse(layout, "I-1 b28 n2 O-AF B2 ", &trace));
    // Ids are traced as two hexadecimal digits, but counts in decimal: b28 shows as 40.
    EXPECT_EQ(trace.str(), "\nReport(I): ID(01) Size(1) Count(40) Size(4) Count(2) \nReport(O): ID(AF) Size(8) Count(2) ");
}

}  // namespace
}  // namespace VQ::Kestrel2
