#pragma once

#include "device/actions/client_action.hpp"
#include "models/plugin_actions/plugin_action.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>

// What an instance client does with one control event: the event passed on
// for its page members, a plug-in action for the agent, or a step of its
// own. Numbered in that order: 0 to 50 the event kinds, 51 to 95 the plug-in
// action kinds, 96 to 101 the client's own steps. Event thread.
namespace vq::odr::renderer::pmx {

enum class instance_own_action : std::uint8_t {
    browser_page,
    mixer_page,
    parameter_page,
    fluxplay_page,
    insert_plugin,
    cancel_insertion,
};

using instance_client_action = std::variant<client_action, protocol::plugin_action, instance_own_action>;

inline constexpr std::size_t instance_plugin_action_base = client_action_kind_count;
inline constexpr std::size_t instance_own_action_base = instance_plugin_action_base + protocol::plugin_action_kind_count;

// The action's number in the order above.
inline std::size_t instance_action_number(const instance_client_action& action)
{
    if (const auto* event = std::get_if<client_action>(&action)) {
        return event->index();
    }
    if (const auto* plugin = std::get_if<protocol::plugin_action>(&action)) {
        return instance_plugin_action_base + plugin->index();
    }
    return instance_own_action_base + static_cast<std::size_t>(std::get<instance_own_action>(action));
}

template <protocol::plugin_action_kind Kind>
instance_client_action make_plugin_action(decltype(protocol::plugin_action_of<Kind>::value) value = {})
{
    return protocol::plugin_action{protocol::plugin_action_of<Kind>{std::move(value)}};
}

}  // namespace vq::odr::renderer::pmx
