#pragma once

#include "models/connection/data_tracking.hpp"

#include <string>
#include <utility>

// How a part of the device records a usage-data event. Event thread.
namespace vq::odr::renderer {

class abstract_data_tracker {
public:
    virtual ~abstract_data_tracker() = default;

    // May leave the record moved from; callers only destroy it afterwards.
    virtual void record_event(protocol::data_tracking_event& event) = 0;

    // An event of that name and value without extra values.
    void record_event(std::string name, protocol::property_value value)
    {
        protocol::data_tracking_event event{std::move(name), std::move(value), {}};
        record_event(event);
    }
};

}  // namespace vq::odr::renderer
