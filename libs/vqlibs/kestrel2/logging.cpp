/*
 * Formats a trace message into a local buffer and writes it under one mutex, to the stream chosen
 * by the report level or, when that is null, to the fallback sink. The setters change shared state
 * without taking the mutex, so they belong at start-up. Testing level and category is left to the
 * callers.
 */
#include "kestrel2/logging.hpp"

#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace VQ::Kestrel2::Logging {

namespace {
FallbackSink fallbackSink;
}  // namespace

namespace detail {

unsigned __reportLevelAsUInt = error;

void __trace__msg(Level level, char const* format, ...)
{
    // The destination of the report level (all levels share it unless a
    // program sets them apart); at silent there is none.
    if (__reportLevelAsUInt >= destinationStream.size())
        return;
    std::ostream* stream = destinationStream[__reportLevelAsUInt];
    if (!stream && !fallbackSink)
        return;

    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    // Taken after formatting, so threads wait only for the write. The mutex is not recursive and
    // the sink runs under it, so a sink must not write a trace itself.
    std::lock_guard lock(mtxTrace);
    if (!stream) {
        fallbackSink(level, message);
        return;
    }
    *stream << message;
    stream->flush();
}

}  // namespace detail

std::array<std::ostream*, 4> destinationStream = {&std::cerr, &std::cerr, &std::cerr, &std::cerr};
std::mutex mtxTrace;
boost::container::flat_set<std::string, std::less<>> allowedCategories;

void setDestinationStream(std::ostream* stream)
{
    destinationStream.fill(stream);
}

void setFallbackSink(FallbackSink sink)
{
    fallbackSink = std::move(sink);
}

void setReportLevel(Level level)
{
    detail::__reportLevelAsUInt = level > silent ? silent : level;
}

void initAllowedCategories()
{
    static const char* const kBuiltInCategories[] = {
        "DFUDevice", "Debug", "FX2Device", "HIDDevice", "IPC",
        "MIDIParser", "Subscription", "USBBulkDevice", "USBDevice", "VQUCDevice",
    };
    allowedCategories.insert(std::begin(kBuiltInCategories), std::end(kBuiltInCategories));
}

}  // namespace VQ::Kestrel2::Logging
