/*
 * Turns a date text with a zone offset into UTC seconds and sets the real-time clock with them.
 * parse_system_date reports bad input by an empty result or an exception; set_system_date handles
 * both, so the clock is set only after a complete conversion.
 */
#include "board/system/system_clock.hpp"

#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/static_string/static_string.hpp>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <exception>
#include <stdexcept>

namespace vq::stm32mp1 {

std::optional<timespec> parse_system_date(std::string_view text)
{
    // Gives strptime the zero-terminated text it needs; a text beyond the capacity throws here.
    const boost::static_strings::static_string<max_system_date_text> date(text.data(), text.size());
    std::tm broken_down{};
    // Only a null result is refused, so text after the zone offset is accepted.
    if (::strptime(date.c_str(), "%Y-%m-%dT%H:%M:%S%z", &broken_down) == nullptr) {
        spdlog::error("set_system_date fails: cannot parse time {}", text);
        return std::nullopt;
    }
    const auto point = boost::posix_time::ptime_from_tm(broken_down);
    const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    const std::int64_t microseconds = (point - epoch).total_microseconds();
    timespec time{};
    // The date library ignores the offset, so it is subtracted here: 12:00:00+0200 loses 7200 s
    // and becomes 10:00 UTC.
    time.tv_sec = clock_seconds<time_t>(microseconds / 1000000 - broken_down.tm_gmtoff);
    time.tv_nsec = static_cast<long>(microseconds % 1000000 * 1000);
    return time;
}

void set_system_date(std::string_view text)
{
    std::optional<timespec> time;
    try {
        time = parse_system_date(text);
    } catch (const std::exception& error) {
        // An impossible date, a year out of range or a text too long: the
        // text comes from the agent, so at most its start is shown.
        spdlog::error("set_system_date fails: invalid date {:.64} ({})", text, error.what());
        return;
    }
    if (!time) {
        return;
    }
    if (os::sys().clock_settime(CLOCK_REALTIME, &*time) != 0) {
        spdlog::error("set_system_date fails: clock_settime error {} ({})", text, util::errno_text(errno));
    }
}

}  // namespace vq::stm32mp1
