/*
 * Turns protocol events into short text lines, so that tests can compare what was sent with plain
 * strings. The code under test gets the callback from function(), and a call of it stores the
 * event and its line from describe(), in sending order. Tests read the lines with take(), which
 * empties them, and turn to the stored events for fields the text leaves out, such as a zone's
 * description.
 */
#pragma once

#include "device/accessibility/accessibility_hub.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

// The accessibility events that reach the send function, each written as one
// line: "connect", "create_zone 4 Screen-Button Zone",
// "set_control_data 1/6/0 Play", "set_control_state 1/6/0 NO_STATE",
// "switch_layer 1", "trigger_speech 1/6" (zone/control/layer).
namespace vq::odr::renderer::testing {

inline std::string describe(const protocol::accessibility_event& event)
{
    using namespace protocol;
    struct line {
        // An event without data is written as its bare command name, with no trailing space.
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(const accessibility_zone_data& zone) const
        {
            return fmt::format(" {} {}", zone.zone_id, zone.name);
        }
        std::string operator()(const accessibility_control_data& data) const
        {
            return fmt::format(" {}/{}/{} {}", data.zone_id, data.control_id, data.layer, data.text);
        }
        std::string operator()(const accessibility_control_state_data& data) const
        {
            return fmt::format(" {}/{}/{} {}", data.zone_id, data.control_id, data.layer,
                               accessibility_control_state_name(data.control_state));
        }
        std::string operator()(const accessibility_layer_data& data) const { return fmt::format(" {}", data.layer); }
        std::string operator()(const accessibility_control& control) const
        {
            return fmt::format(" {}/{}", control.zone_id, control.control_id);
        }
    };
    return std::string(accessibility_command_name(event.command)) + std::visit(line{}, event.data);
}

class recording_sender {
public:
    accessibility_event_sender::send_function function()
    {
        // The callback holds a pointer to this recorder, so the recorder must outlive the sender
        // and stay where it is.
        return [this](const protocol::accessibility_event& event) {
            events.push_back(event);
            lines.push_back(describe(event));
        };
    }
    // The lines recorded since the last call.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    // take() leaves these in place, so indexes count from the first event recorded.
    std::vector<protocol::accessibility_event> events;
    std::vector<std::string> lines;
};

}  // namespace vq::odr::renderer::testing
