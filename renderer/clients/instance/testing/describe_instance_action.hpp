#pragma once

#include "clients/instance/instance_client_action.hpp"
#include "models/testing/written.hpp"

#include <fmt/format.h>
#include <msgpack.hpp>

#include <optional>
#include <sstream>
#include <string>

namespace vq::odr::renderer::pmx::testing {

// A plug-in action as the agent receives it, printed: {"daw_stop":nil}.
inline std::string describe_plugin_action(const protocol::plugin_action& action)
{
    const auto packed = models::testing::written(
        [&](codec::record_packer& packer) { protocol::pack_plugin_action(packer, nullptr, action); });
    const msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(packed.data()), packed.size());
    std::ostringstream text;
    text << handle.get();
    return text.str();
}

// "none", the event passed on ("button_play pressed"), the plug-in action
// or "own <number>".
inline std::string describe(const std::optional<instance_client_action>& action)
{
    if (!action) {
        return "none";
    }
    if (const auto* event = std::get_if<client_action>(&*action)) {
        return fmt::format("{}", *event);
    }
    if (const auto* plugin = std::get_if<protocol::plugin_action>(&*action)) {
        return describe_plugin_action(*plugin);
    }
    return fmt::format("own {}", instance_action_number(*action));
}

}  // namespace vq::odr::renderer::pmx::testing
