#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string_view>

// Setting the board's clock from the date text the agent sends
// ("2024-05-01T12:00:00+0200").
namespace vq::stm32mp1 {

// The longest date text that is read.
inline constexpr std::size_t max_system_date_text = 512;

// The point in time of a "%Y-%m-%dT%H:%M:%S%z" text (nanoseconds 0); empty
// (logged) when the text does not parse. Throws the date library's range
// errors for an impossible date (boost::gregorian::bad_day_of_month, ...),
// std::out_of_range for a time before 1970 and std::length_error for a text
// longer than max_system_date_text.
std::optional<timespec> parse_system_date(std::string_view text);

// Parses the text and sets the real-time clock; every failure, also a date
// that parse_system_date rejects with an exception, is logged.
void set_system_date(std::string_view text);

}  // namespace vq::stm32mp1
