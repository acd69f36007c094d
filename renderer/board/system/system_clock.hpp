#pragma once

#include <ctime>
#include <optional>
#include <string_view>

// Setting the board's clock from the date text the agent sends
// ("2024-05-01T12:00:00+0200").
namespace vq::stm32mp1 {

// The point in time of a "%Y-%m-%dT%H:%M:%S%z" text (nanoseconds 0); empty
// (logged) when the text does not parse. Throws the date library's range
// errors for an impossible date (boost::gregorian::bad_day_of_month, ...) and
// std::length_error for a text longer than 512 characters.
std::optional<timespec> parse_system_date(std::string_view text);

// Parses the text and sets the real-time clock; failures are logged.
void set_system_date(std::string_view text);

}  // namespace vq::stm32mp1
