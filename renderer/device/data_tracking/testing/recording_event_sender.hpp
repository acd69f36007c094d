#pragma once

#include "device/data_tracking/abstract_data_tracking_event_sender.hpp"

#include <string>
#include <variant>
#include <vector>

namespace vq::odr::renderer::testing {

// Records what the hub sends, in order: single events, batches and flags.
class recording_event_sender final : public abstract_data_tracking_event_sender {
public:
    using batch = std::vector<protocol::data_tracking_event>;
    using call = std::variant<protocol::data_tracking_event, batch, bool>;

    void send_event(const protocol::data_tracking_event& event) override { calls.emplace_back(event); }
    bool send_events(const protocol::data_tracking_event* first, std::size_t count) override
    {
        calls.emplace_back(batch(first, first + count));
        return takes_batches;
    }
    void set_active(bool active) override { calls.emplace_back(active); }

    // The names of the single events, "[n]" for a batch of n, "on"/"off".
    std::vector<std::string> summary() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : calls) {
            if (const auto* event = std::get_if<protocol::data_tracking_event>(&entry)) {
                lines.push_back(event->name);
            } else if (const auto* events = std::get_if<batch>(&entry)) {
                lines.push_back("[" + std::to_string(events->size()) + "]");
            } else {
                lines.push_back(std::get<bool>(entry) ? "on" : "off");
            }
        }
        return lines;
    }

    std::vector<call> calls;
    bool takes_batches = true;
};

}  // namespace vq::odr::renderer::testing
