#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

// Setting the board's clock from the date text the agent sends
// ("2024-05-01T12:00:00+0200").
namespace vq::stm32mp1 {

// The longest date text that is read.
inline constexpr std::size_t max_system_date_text = 512;

// Seconds since 1970 as the clock's type `Time`; std::out_of_range when it
// cannot hold them (a 32-bit time_t ends in January 2038).
template <typename Time>
Time clock_seconds(std::int64_t seconds)
{
    if (seconds < 0) {
        throw std::out_of_range("date before 1970");
    }
    if (static_cast<std::uint64_t>(seconds) > static_cast<std::uint64_t>(std::numeric_limits<Time>::max())) {
        throw std::out_of_range("date past what the clock can hold");
    }
    return static_cast<Time>(seconds);
}

// The point in time of a "%Y-%m-%dT%H:%M:%S%z" text (nanoseconds 0); empty
// (logged) when the text does not parse. Throws the date library's range
// errors for an impossible date (boost::gregorian::bad_day_of_month, ...),
// std::out_of_range for a time before 1970 or past what time_t holds, and
// std::length_error for a text longer than max_system_date_text.
std::optional<timespec> parse_system_date(std::string_view text);

// Parses the text and sets the real-time clock; every failure, also a date
// that parse_system_date rejects with an exception, is logged.
void set_system_date(std::string_view text);

}  // namespace vq::stm32mp1
