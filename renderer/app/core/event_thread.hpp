#pragma once

#include "base/asio/worker_thread.hpp"

// The Event thread: device events, HID input and output reports and the
// application's own event handling run on its loop.
namespace vq::odr::renderer {

// True only on the Event thread, once its start hook has run.
extern thread_local bool this_thread_is_event;

class event_thread final : public vq::asio::worker_thread {
public:
    static constexpr int priority = 30;

protected:
    // Names the thread "Event", maps its stack and asks for SCHED_RR at
    // priority 30; refused scheduling is logged and the thread runs on.
    void on_thread_start() override;
};

}  // namespace vq::odr::renderer
