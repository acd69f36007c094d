#pragma once

#include <boost/core/demangle.hpp>

#include <source_location>
#include <string_view>
#include <typeinfo>

// The renderer's soft thread checks: a call made off the thread it belongs
// to is logged at critical level, with the type that names that thread and
// the place of the call, and is then handled all the same.
namespace vq::odr::renderer {

// Logs "soft_assert_thread: for <thread type> at <file>:<line> - <function>".
void report_off_thread(std::string_view thread_type, const std::source_location& where);

// `Thread` names the thread the caller belongs to (event_thread for the
// Event thread); `on_thread` says whether the call runs on it.
template <class Thread>
void soft_assert_thread(bool on_thread, const std::source_location& where = std::source_location::current())
{
    if (!on_thread) {
        report_off_thread(boost::core::demangle(typeid(Thread).name()), where);
    }
}

}  // namespace vq::odr::renderer
