/*
 * Turns secondary-focus events into changes of a flag the caller owns. The action is tested first
 * as an acquisition, then as a release, and the flag is written and returned only when the event
 * is the joycoder's and really changes it.
 */
#include "clients/utilities/joycoder_focus.hpp"

namespace vq::odr::renderer {
namespace {

bool is_joycoder(vq::symbol domain)
{
    // Built once on the first call, so later events compare against the same symbol.
    static const vq::symbol joycoder("joycoder");
    return domain == joycoder;
}

}  // namespace

std::optional<bool> follow_joycoder_focus(const client_action& action, bool& held)
{
    if (const auto* acquired = std::get_if<client_actions::focus_events_secondary_focus_acquired>(&action)) {
        if (!is_joycoder(acquired->domain) || held) {
            return std::nullopt;
        }
        held = true;
        return true;
    }
    if (const auto* released = std::get_if<client_actions::focus_events_secondary_focus_released>(&action)) {
        if (!is_joycoder(released->domain) || !held) {
            return std::nullopt;
        }
        held = false;
        return false;
    }
    return std::nullopt;
}

}  // namespace vq::odr::renderer
