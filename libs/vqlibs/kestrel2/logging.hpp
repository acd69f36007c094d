#pragma once

#include <boost/container/flat_set.hpp>

#include <array>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

// printf-style traces of the device libraries by level and category.
//
// A trace site tests the level first (and, for chatty diagnostics, the
// category) so that a suppressed message costs a comparison and its
// arguments are never formatted; KESTREL2_TRACE and KESTREL2_TRACE_CATEGORY
// do exactly that. Formats begin with "%s: " and the first argument names the
// tracing class or category:
//
//     KESTREL2_TRACE(Logging::error, "%s: libusb_open failed (%s)\n\n", "USBDevice", libusb_error_name(rc));
//     KESTREL2_TRACE_CATEGORY(Logging::info, "HIDDevice", "%s: report %u\n", "HIDDevice", id);
namespace VQ::Kestrel2::Logging {

enum Level : unsigned {
    debug = 0,
    info = 1,
    error = 2,
    fault = 3,
    silent = 4,
};

namespace detail {
// A message of level L is written only when this is at most L.
extern unsigned __reportLevelAsUInt;

// Formats the message (cut to 1023 characters) and writes it, whole and
// flushed, to the destination of the current report level. Callers test the
// level first.
void __trace__msg(Level level, char const* format, ...) __attribute__((format(printf, 2, 3)));
}  // namespace detail

// One destination per level debug..fault; null drops the messages.
extern std::array<std::ostream*, 4> destinationStream;
extern std::mutex mtxTrace;
// Categories whose gated diagnostics are written. Filled at start; not to be
// changed while other threads trace.
extern boost::container::flat_set<std::string, std::less<>> allowedCategories;

// Sets every level's destination (null drops everything).
void setDestinationStream(std::ostream* stream);
// Receives, instead of being dropped, the messages written while the report
// level has no destination stream (the updater's system log). Set at start,
// before other threads trace; an empty one drops them again.
using FallbackSink = std::function<void(Level level, char const* message)>;
void setFallbackSink(FallbackSink sink);
// Values above silent count as silent.
void setReportLevel(Level level);
// Adds the library's built-in category names to allowedCategories.
void initAllowedCategories();

inline bool isReported(Level level)
{
    return detail::__reportLevelAsUInt <= level;
}

inline bool isCategoryAllowed(std::string_view category)
{
    const auto found = allowedCategories.lower_bound(category);
    return found != allowedCategories.end() && *found == category;
}

}  // namespace VQ::Kestrel2::Logging

#define KESTREL2_TRACE(level, ...)                                         \
    do {                                                                   \
        if (::VQ::Kestrel2::Logging::isReported(level))                    \
            ::VQ::Kestrel2::Logging::detail::__trace__msg(level, __VA_ARGS__); \
    } while (false)

#define KESTREL2_TRACE_CATEGORY(level, category, ...)                                                         \
    do {                                                                                                      \
        if (::VQ::Kestrel2::Logging::isReported(level) && ::VQ::Kestrel2::Logging::isCategoryAllowed(category)) \
            ::VQ::Kestrel2::Logging::detail::__trace__msg(level, __VA_ARGS__);                                \
    } while (false)
