#include "kestrel2/timestamp.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace VQ::Kestrel2 {
namespace {

TEST(TimestampValue, CombinesSecondsAndNanoseconds)
{
    Timestamp stamp;
    EXPECT_EQ(stamp.value, 0);
    stamp.set(1, 500);
    EXPECT_EQ(stamp.value, 1000000500);
    EXPECT_DOUBLE_EQ(stamp.asMilliSeconds(), 1000.0005);
    EXPECT_DOUBLE_EQ(stamp.asMicroSeconds(), 1000000.5);
    EXPECT_DOUBLE_EQ(stamp.asSeconds(), 1.0000005);
    EXPECT_EQ(Timestamp(4294967295U, 999999999U).value, 4294967295LL * 1000000000 + 999999999);
}

TEST(TimestampValue, ArithmeticAndOrder)
{
    const Timestamp a(2, 0);
    const Timestamp b(0, 500000000);
    EXPECT_EQ((a + b).value, 2500000000);
    EXPECT_EQ((b - a).value, -1500000000);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a <= a);
    EXPECT_FALSE(a < b);
    EXPECT_TRUE(a == Timestamp(2, 0));
}

TEST(TimestampValue, NowNeverDecreases)
{
    Timestamp previous = Timestamp::now();
    for (int i = 0; i < 1000; ++i) {
        const Timestamp now = Timestamp::now();
        ASSERT_LE(previous, now);
        previous = now;
    }
}

struct FormatCase {
    int64_t nanoseconds;
    unsigned format;
    unsigned precision;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.nanoseconds << " ns, format " << c.format << ", precision " << c.precision;
}

class TimestampText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimestampText, PrintsAsTheFormatSays)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Timestamp(c.nanoseconds).asString(static_cast<Timestamp::eFormat>(c.format), c.precision), c.text)
        << ::testing::PrintToString(c);
}

INSTANTIATE_TEST_SUITE_P(
    Automatic, TimestampText,
    ::testing::Values(FormatCase{1500000000, 0, 2, "1.50 s"},
                      FormatCase{100000000, 0, 2, "0.10 s"},
                      FormatCase{2500000, 0, 2, "2.50 ms"},
                      FormatCase{100000, 0, 1, "0.1 ms"},
                      FormatCase{50, 0, 2, "50 ns"},
                      FormatCase{1500, 0, 2, "1.50\xCE\xBCs"},
                      FormatCase{5000000000, 0, 0, " 5 s"},
                      FormatCase{125500000000, 0, 2, "02:05.50"},
                      FormatCase{3725000000000, 0, 2, "01:02:05.00"},
                      FormatCase{119996000000, 0, 2, "02:00.00"},
                      FormatCase{-125500000000, 0, 2, "-02:05.50"},
                      FormatCase{-2500000, 0, 2, "-2.50 ms"}));

INSTANTIATE_TEST_SUITE_P(
    Explicit, TimestampText,
    ::testing::Values(FormatCase{5000000000, 1, 1, "00:00:05.0"},
                      FormatCase{3725000000000, 2, 0, "62:05"},
                      FormatCase{5000000000, 2, 0, "00:05"},
                      FormatCase{9996000000, 2, 2, "00:10.00"},
                      FormatCase{9994000000, 2, 2, "00:09.99"},
                      FormatCase{1500000000, 3, 12, "1.500000000 s"},
                      FormatCase{2500000, 4, 3, "2.500 ms"},
                      FormatCase{1500, 5, 0, " 2\xCE\xBCs"},
                      FormatCase{5000000000, 6, 2, "5000000000 ns"},
                      FormatCase{5000000000, 9, 2, "5000000000 ns"},
                      FormatCase{1234567891, 1, 12, "00:00:01.234567891"}));

}  // namespace
}  // namespace VQ::Kestrel2
