#pragma once

#include "models/connection/data_tracking.hpp"

#include <cstddef>

// The usage-data hub's way to the agent. Event thread.
namespace vq::odr::renderer {

class abstract_data_tracking_event_sender {
public:
    virtual ~abstract_data_tracking_event_sender() = default;

    virtual void send_event(const protocol::data_tracking_event& event) = 0;
    // `count` events from `first` on, in order. True when an agent link took
    // them; otherwise the caller keeps its copies.
    virtual bool send_events(const protocol::data_tracking_event* first, std::size_t count) = 0;
    // Whether tracking is on.
    virtual void set_active(bool active) = 0;
};

}  // namespace vq::odr::renderer
