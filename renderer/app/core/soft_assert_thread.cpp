/*
 * Turns a failed thread check into one critical log line, then returns so the caller carries on.
 */
#include "app/core/soft_assert_thread.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {

void report_off_thread(std::string_view thread_type, const std::source_location& where)
{
    spdlog::critical("soft_assert_thread: for {} at {}:{} - {}", thread_type, where.file_name(), where.line(),
                     where.function_name());
}

}  // namespace vq::odr::renderer
