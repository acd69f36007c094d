#pragma once

#include "device/actions/client_action.hpp"

#include <optional>
#include <string>

namespace vq::odr::renderer {

// The payload of an action as the clients log it after "Unhandled action: ":
// "pressed: \"true\"", "value: -2", "first: 3: second: 4", "touched: true",
// "host_connected: true agent_connected: false", "domain: midi",
// "property: root_key value: 44". Shift, MIDI, the joycoder's left and right,
// the encoders and the screen buttons, which every client handles, have none.
std::optional<std::string> client_action_text(const client_action& action);

}  // namespace vq::odr::renderer
