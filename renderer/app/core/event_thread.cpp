/*
 * Sets up the worker thread from inside its own start hook and marks it, last of all, as the Event
 * thread.
 */
#include "app/core/event_thread.hpp"

#include "base/thread/thread.hpp"
#include "board/rpmsg/link_error_text.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {

thread_local bool this_thread_is_event = false;

void event_thread::on_thread_start()
{
    vq::thread::set_name("Event");
    vq::thread::prefault_stack();
    if (const auto error = vq::thread::set_round_robin_priority(priority)) {
        spdlog::warn("EventThread: cannot acquire rt scheduling: {}", vq::stm32mp1::link_error_text(error));
    }
    // The flag is thread-local, so other threads keep reading false.
    this_thread_is_event = true;
}

}  // namespace vq::odr::renderer
