/*
 * Runs parseVersion over a table of texts and compares the result field by field, then tries the
 * limits apart from the table. Three outcomes are kept distinct: a parsed version, the zero
 * version for text that does not match, and std::out_of_range for a number that is too large.
 */
#include "gp/system/version.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace VQ::GP {
namespace {

struct VersionCase {
    const char* text;
    Version expected;
};

// A build number of 0 and no build number differ just in hasBuildNumber, so a case has to pass
// both.
Version version(uint32_t major, uint32_t minor, uint32_t patch, uint32_t build = 0, bool hasBuildNumber = false,
                std::vector<std::string> preRelease = {}, std::string buildMetadata = {})
{
    // The braces follow the member order of Version, where hasBuildNumber comes last, unlike in
    // the parameter list.
    return Version{major, minor, patch, build, std::move(preRelease), std::move(buildMetadata), hasBuildNumber};
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of VersionCase.
void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ParseVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ParseVersion, ReadsTheText)
{
    const Version parsed = parseVersion(GetParam().text);
    const Version& expected = GetParam().expected;
    EXPECT_EQ(parsed.major, expected.major);
    EXPECT_EQ(parsed.minor, expected.minor);
    EXPECT_EQ(parsed.patch, expected.patch);
    EXPECT_EQ(parsed.build, expected.build);
    EXPECT_EQ(parsed.preRelease, expected.preRelease);
    EXPECT_EQ(parsed.buildMetadata, expected.buildMetadata);
    EXPECT_EQ(parsed.hasBuildNumber, expected.hasBuildNumber);
}

// A missing patch becomes 0, and a fourth number or a number in parentheses becomes the build. A
// dangling hyphen spoils the whole text: "1.2.3-" gives 0.0.0, not 1.2.3.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseVersion,
    ::testing::Values(VersionCase{"1.2.3", version(1, 2, 3)},
                      VersionCase{"6.13.3-dev", version(6, 13, 3, 0, false, {"dev"})},
                      VersionCase{"1.2.3-alpha.1+build.5", version(1, 2, 3, 0, false, {"alpha", "1"}, "build.5")},
                      VersionCase{"01.2.3", version(1, 2, 3)},
                      VersionCase{"2.5 (R123)", version(2, 5, 0, 123, true)},
                      VersionCase{"1.2.3.4", version(1, 2, 3, 4, true)},
                      VersionCase{"3.1.0 (RC7)", version(3, 1, 0, 7, true)},
                      VersionCase{"  4_5  ", version(4, 5, 0)},
                      VersionCase{"abc", version(0, 0, 0)},
                      VersionCase{"", version(0, 0, 0)},
                      VersionCase{"1.2.3-", version(0, 0, 0)}));

TEST(ParseVersionLimits, AComponentTooLargeForAnIntThrows)
{
    EXPECT_THROW(parseVersion("99999999999.0.0"), std::out_of_range);
    // 3000000000 would fit the unsigned field, but the limit is that of int, 2147483647, which the
    // next check still accepts.
    EXPECT_THROW(parseVersion("1.2.3.3000000000"), std::out_of_range);
    EXPECT_EQ(parseVersion("2147483647.0.0").major, 2147483647U);
}

TEST(ParseVersionLimits, AnOverlongTextIsNoVersion)
{
    // Long enough to exhaust the stack of a backtracking matcher.
    EXPECT_EQ(parseVersion("1.2.3-" + std::string(100000, 'a')), Version{});
}

}  // namespace
}  // namespace VQ::GP
