/*
 * Maps each linked control of a page to a client action key by its kind, with a slot from indexOf
 * for the first three kinds, and gathers the keys of a whole list in one set.
 */
#include "qml/accessible/linked_control_keys.hpp"

#include <cstdint>

namespace vq::odr::renderer::accessible {
namespace {

using kind = client_action_kind;

// Results stay within 1 to 8: 7 gives 8, while 0, -1 and 8 share the fallback 1.
std::uint8_t indexOf(int number)
{
    return number >= 1 && number <= 7 ? static_cast<std::uint8_t>(number + 1) : 1;
}

}  // namespace

client_action_key linkedControlKey(const LinkedControl& control)
{
    switch (control.kind) {
    case 0:
        return make_client_action_key(kind::display_button, indexOf(control.index));
    case 1:
        return make_client_action_key(kind::erp_event, indexOf(control.index));
    case 2:
        return make_client_action_key(kind::erp_touch_event, indexOf(control.index));
    case 3:
        return make_client_action_key(kind::joycoder_encoder_event);
    case 4:
        return make_client_action_key(kind::joycoder_push_event);
    case 5:
        return make_client_action_key(control.index > 0 ? kind::joycoder_right_event : kind::joycoder_left_event);
    default:
        return make_client_action_key(control.index > 0 ? kind::joycoder_down_event : kind::joycoder_up_event);
    }
}

pmx::linked_keys linkedControlKeys(const LinkedControls& controls)
{
    pmx::linked_keys keys;
    for (const LinkedControl& control : controls) {
        // Entries that give an equal key merge here, so {3, 0} and {3, 1} count once.
        keys.insert(linkedControlKey(control));
    }
    return keys;
}

}  // namespace vq::odr::renderer::accessible
