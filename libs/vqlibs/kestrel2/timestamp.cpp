#include "kestrel2/timestamp.hpp"

#include "gp/system/system_info.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace VQ::Kestrel2 {
namespace {

constexpr const char* kMicroSecondUnit = "\xCE\xBC" "s";  // U+03BC MICRO SIGN, then "s"

uint64_t powerOfTen(unsigned exponent)
{
    uint64_t result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

// "<value with `precision` decimals, at least two characters wide><unit>".
std::string unitForm(double value, unsigned precision, const char* unit)
{
    return fmt::format("{:2.{}f}{}", value, precision, unit);
}

// A duration's magnitude as a clock reading, rounded to the decimals shown
// before it is split, so that 59.996 s shows as 01:00.00 rather than 00:60.00.
struct ClockReading {
    uint64_t hours;
    uint64_t minutes;        // all of them
    uint64_t minuteOfHour;
    std::string seconds;     // two integer digits, then the decimals
};

ClockReading clockReading(uint64_t nanoseconds, unsigned precision)
{
    const uint64_t step = powerOfTen(9 - precision);
    const uint64_t steps = nanoseconds / step + ((nanoseconds % step) * 2 >= step ? 1 : 0);  // half up
    const uint64_t stepsPerSecond = powerOfTen(precision);
    const uint64_t wholeSeconds = steps / stepsPerSecond;

    ClockReading reading{};
    reading.minutes = wholeSeconds / 60;
    reading.hours = reading.minutes / 60;
    reading.minuteOfHour = reading.minutes % 60;
    reading.seconds = fmt::format("{:02}", wholeSeconds % 60);
    if (precision > 0)
        reading.seconds += fmt::format(".{:0{}}", steps % stepsPerSecond, precision);
    return reading;
}

uint64_t magnitude(int64_t value)
{
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

}  // namespace

Timestamp Timestamp::now()
{
    return Timestamp(GP::monotonicNanoseconds());
}

std::string Timestamp::asString(eFormat format, unsigned precision) const
{
    precision = std::min(precision, kMaxPrecision);
    const double seconds = asSeconds();
    const uint64_t nanoseconds = magnitude(value);
    const char* sign = value < 0 ? "-" : "";

    const auto minutesForm = [&] {
        const ClockReading reading = clockReading(nanoseconds, precision);
        return fmt::format("{}{:02}:{}", sign, reading.minutes, reading.seconds);
    };
    const auto hoursForm = [&] {
        const ClockReading reading = clockReading(nanoseconds, precision);
        return fmt::format("{}{:02}:{:02}:{}", sign, reading.hours, reading.minuteOfHour, reading.seconds);
    };

    switch (format) {
    case eFormatAutomatic:
        if (nanoseconds < 60 * uint64_t{1000000000}) {
            if (nanoseconds >= 100000000)
                return unitForm(seconds, precision, " s");
            if (nanoseconds >= 100000)
                return unitForm(asMilliSeconds(), precision, " ms");
            if (nanoseconds < 100)
                return fmt::format("{} ns", value);
            return unitForm(asMicroSeconds(), precision, kMicroSecondUnit);
        }
        return clockReading(nanoseconds, precision).minutes < 60 ? minutesForm() : hoursForm();
    case eFormatHoursMinutesSeconds: return hoursForm();
    case eFormatMinutesSeconds: return minutesForm();
    case eFormatSeconds: return unitForm(seconds, precision, " s");
    case eFormatMilliSeconds: return unitForm(asMilliSeconds(), precision, " ms");
    case eFormatMicroSeconds: return unitForm(asMicroSeconds(), precision, kMicroSecondUnit);
    default: return fmt::format("{} ns", value);
    }
}

}  // namespace VQ::Kestrel2
