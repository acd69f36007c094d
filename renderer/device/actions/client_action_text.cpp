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
    return std::visit(util::overloaded{[](const auto& event) -> std::optional<std::string> {
                                           return fmt::format("{}", event);
                                       },
                                       [](const erp_event&) -> std::optional<std::string> { return std::nullopt; },
                                       [](const erp_touch_event&) -> std::optional<std::string> {
                                           return std::nullopt;
                                       },
                                       [](const display_button&) -> std::optional<std::string> {
                                           return std::nullopt;
                                       }},
                      action);
}

}  // namespace vq::odr::renderer
