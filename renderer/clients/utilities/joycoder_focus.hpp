#pragma once

#include "device/actions/client_action.hpp"

#include <optional>

namespace vq::odr::renderer {

// The joycoder's secondary focus as an on-device client keeps it: acquiring
// it while not held, or releasing it while held, sets `held` and returns its
// new value. Another domain, a repeat or any other action returns nothing
// and changes nothing. Event thread.
std::optional<bool> follow_joycoder_focus(const client_action& action, bool& held);

}  // namespace vq::odr::renderer
