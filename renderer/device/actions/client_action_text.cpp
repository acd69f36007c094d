#include "device/actions/client_action_text.hpp"

#include "base/util/overloaded.hpp"

#include <fmt/format.h>

namespace vq::odr::renderer {

using namespace client_actions;

std::optional<std::string> client_action_text(const client_action& action)
{
    switch (kind_of(action)) {
    case client_action_kind::button_shift:
    case client_action_kind::button_midi:
    case client_action_kind::joycoder_left_event:
    case client_action_kind::joycoder_right_event:
        return std::nullopt;
    default:
        break;
    }
    return std::visit(
        util::overloaded{
            [](const auto& button) -> std::optional<std::string> {
                return fmt::format("pressed: \"{}\"", button.pressed);
            },
            [](const joycoder_encoder_event& turn) -> std::optional<std::string> {
                return fmt::format("value: {}", turn.delta);
            },
            [](const erp_event&) -> std::optional<std::string> { return std::nullopt; },
            [](const touchstrip_event& strip) -> std::optional<std::string> {
                return fmt::format("first: {}: second: {}", strip.first, strip.second);
            },
            [](const erp_touch_event&) -> std::optional<std::string> { return std::nullopt; },
            [](const joycoder_touch_event& touch) -> std::optional<std::string> {
                return fmt::format("touched: {}", touch.touched);
            },
            [](const display_button&) -> std::optional<std::string> { return std::nullopt; },
            [](const focus_events_device_connection_state& state) -> std::optional<std::string> {
                return fmt::format("host_connected: {} agent_connected: {}", state.host_connected,
                                   state.agent_connected);
            },
            [](const focus_events_secondary_focus_acquired& focus) -> std::optional<std::string> {
                return fmt::format("domain: {}", focus.domain);
            },
            [](const focus_events_secondary_focus_released& focus) -> std::optional<std::string> {
                return fmt::format("domain: {}", focus.domain);
            },
            [](const unsigned_device_property_event& property) -> std::optional<std::string> {
                return fmt::format("property: {} value: {}", property.name, property.value);
            }},
        action);
}

}  // namespace vq::odr::renderer
