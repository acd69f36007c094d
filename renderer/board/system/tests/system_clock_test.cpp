/*
 * Checks the conversion of date texts to seconds, the limits of the clock's type and what is
 * logged when a date is rejected. The conversion is tested by calling parse_system_date and
 * clock_seconds directly; the set_system_date tests look at the recorded clock_settime calls,
 * which shows whether the clock was touched.
 */
#include "board/system/system_clock.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <boost/date_time/gregorian/greg_day.hpp>
#include <boost/date_time/gregorian/greg_year.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

class SystemClock : public os::testing::board_test {
protected:
    vq::testing::log_capture log;
};

TEST_F(SystemClock, DateTextsGiveSecondsSinceTheEpochInUtc)
{
    struct example {
        const char* text;
        time_t seconds;
    };
    // Noon at +0200 is two hours before noon UTC, 1714564800 - 7200 = 1714557600, while -0130 adds
    // 5400 s. The last example shows that trailing text is ignored.
    for (const auto& e : {example{"2024-05-01T12:00:00+0200", 1714557600}, example{"2024-05-01T12:00:00+0000", 1714564800},
                          example{"2024-05-01T12:00:00-0130", 1714570200}, example{"2024-02-29T23:59:59+0000", 1709251199},
                          example{"1970-01-01T00:00:01+0000", 1}, example{"2024-05-01T12:00:00+0200 trailing", 1714557600}}) {
        const auto time = parse_system_date(e.text);
        ASSERT_TRUE(time) << e.text;
        EXPECT_EQ(time->tv_sec, e.seconds) << e.text;
        EXPECT_EQ(time->tv_nsec, 0) << e.text;
    }
}

TEST_F(SystemClock, ImpossibleDatesRaiseTheDateLibraryErrors)
{
    // strptime accepts day 29 without looking at the year, so the error comes from the date
    // library: 2023 is not a leap year.
    EXPECT_THROW(parse_system_date("2023-02-29T12:00:00+0000"), boost::gregorian::bad_day_of_month);
    EXPECT_THROW(parse_system_date("2024-04-31T12:00:00+0000"), boost::gregorian::bad_day_of_month);
    EXPECT_THROW(parse_system_date("1300-01-01T00:00:00+0000"), boost::gregorian::bad_year);
    EXPECT_THROW(parse_system_date("1969-12-31T23:59:59+0000"), std::out_of_range);
    // The local time is after the epoch, but 1800 s less the offset of 3600 s gives -1800.
    EXPECT_THROW(parse_system_date("1970-01-01T00:30:00+0100"), std::out_of_range);
    // One character more than max_system_date_text, so it throws before anything is parsed.
    EXPECT_THROW(parse_system_date(std::string(513, '1')), std::length_error);
}

TEST_F(SystemClock, DatesPast2038NeedA64BitClock)
{
    // The largest 32-bit value is still accepted; one second more is refused.
    EXPECT_EQ(clock_seconds<std::int32_t>(2147483647), 2147483647);  // 2038-01-19T03:14:07Z
    EXPECT_THROW(clock_seconds<std::int32_t>(2147483648), std::out_of_range);
    EXPECT_THROW(clock_seconds<std::int32_t>(253402300799), std::out_of_range);  // 9999-12-31T23:59:59Z
    EXPECT_THROW(clock_seconds<std::int32_t>(-1), std::out_of_range);
    EXPECT_EQ(clock_seconds<std::int64_t>(2147483648), 2147483648);

    // parse_system_date uses the platform's time_t, so the expected outcome depends on its width.
    if constexpr (sizeof(time_t) >= 8) {
        const auto time = parse_system_date("2040-01-01T00:00:00+0000");
        ASSERT_TRUE(time);
        EXPECT_EQ(time->tv_sec, 2208988800);
    } else {
        EXPECT_THROW(parse_system_date("2040-01-01T00:00:00+0000"), std::out_of_range);
    }
}

TEST_F(SystemClock, ImpossibleDatesAreLoggedAndLeaveTheClockAlone)
{
    // 624 characters, more than the 512 that are read, although the text begins with a valid date.
    const std::string long_text = "2024-05-01T12:00:00+0200" + std::string(600, 'x');
    const std::pair<std::string, std::string> examples[] = {
        {"2023-02-29T12:00:00+0000", "2023-02-29T12:00:00+0000 (Day of month is not valid for year)"},
        {"1300-01-01T00:00:00+0000", "1300-01-01T00:00:00+0000 (Year is out of valid range: 1400..9999)"},
        {"1969-12-31T23:59:59+0000", "1969-12-31T23:59:59+0000 (date before 1970)"},
        {long_text, long_text.substr(0, 64) + " ("},  // only the start of outside text is shown
    };
    for (const auto& [text, logged] : examples) {
        // Leaves just the line of the current example for the comparison.
        log.clear();
        EXPECT_NO_THROW(set_system_date(text));
        // Compares the beginning only, because the long text's line ends with the library's own
        // error message.
        EXPECT_THAT(log.lines(), ElementsAre(::testing::StartsWith("error: set_system_date fails: invalid date " + logged)));
    }
    // Checked once after the loop, so it covers all the examples.
    EXPECT_TRUE(board().calls().calls("clock_settime").empty());
}

TEST_F(SystemClock, UnparsableTextsLeaveTheClockAlone)
{
    // The first text is a proper date but lacks the zone offset that %z requires.
    for (const char* text : {"2024-05-01T12:00:00", "yesterday", ""}) {
        log.clear();
        set_system_date(text);
        EXPECT_THAT(log.lines(), ElementsAre(std::string("error: set_system_date fails: cannot parse time ") + text));
    }
    EXPECT_TRUE(board().calls().calls("clock_settime").empty());
}

TEST_F(SystemClock, SetsTheRealTimeClock)
{
    set_system_date("2024-05-01T12:00:00+0200");
    // The recorded seconds are in UTC, with the offset of two hours already taken off.
    EXPECT_THAT(board().calls().calls("clock_settime"),
                ElementsAre(os::testing::recorded_call{"clock_settime", {std::to_string(CLOCK_REALTIME), "1714557600"}}));
}

TEST_F(SystemClock, RefusedClockIsLogged)
{
    // The text parses, so the failure comes from the system call and its errno text ends the line.
    board().calls().fail("clock_settime", EPERM);
    set_system_date("2024-05-01T12:00:00+0200");
    EXPECT_THAT(log.lines(), ElementsAre("error: set_system_date fails: clock_settime error 2024-05-01T12:00:00+0200 "
                                         "(Operation not permitted)"));
}

}  // namespace
}  // namespace vq::stm32mp1
