#pragma once

#include <cstdint>
#include <string>

namespace VQ::Kestrel2 {

// A point in time or a duration: signed nanoseconds of the monotonic clock.
struct Timestamp {
    // The text forms of asString.
    enum eFormat : unsigned {
        eFormatAutomatic = 0,          // the unit chosen by size
        eFormatHoursMinutesSeconds = 1,  // 01:02:05.00
        eFormatMinutesSeconds = 2,       // 62:05.00
        eFormatSeconds = 3,              // 5.00 s
        eFormatMilliSeconds = 4,         // 2.50 ms
        eFormatMicroSeconds = 5,         // 1.50μs
        eFormatNanoSeconds = 6,          // 50 ns (also every larger value)
    };
    static constexpr unsigned kMaxPrecision = 9;

    Timestamp() = default;
    Timestamp(uint32_t seconds, uint32_t nanoseconds) { set(seconds, nanoseconds); }
    explicit Timestamp(int64_t nanoseconds) : value(nanoseconds) {}

    static Timestamp now();

    void set(uint32_t seconds, uint32_t nanoseconds)
    {
        value = static_cast<int64_t>(seconds) * 1000000000 + nanoseconds;
    }

    double asSeconds() const { return static_cast<double>(value) / 1e9; }
    double asMilliSeconds() const { return static_cast<double>(value) / 1e6; }
    double asMicroSeconds() const { return static_cast<double>(value) / 1e3; }

    // The time in the given form with `precision` decimals (at most 9).
    std::string asString(eFormat format, unsigned precision) const;

    Timestamp operator+(Timestamp other) const { return Timestamp(value + other.value); }
    Timestamp operator-(Timestamp other) const { return Timestamp(value - other.value); }
    bool operator==(const Timestamp&) const = default;
    bool operator<(Timestamp other) const { return value < other.value; }
    bool operator<=(Timestamp other) const { return value <= other.value; }

    int64_t value = 0;
};

}  // namespace VQ::Kestrel2
