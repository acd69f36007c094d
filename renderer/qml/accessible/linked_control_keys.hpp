#pragma once

#include "device/accessibility/display_parts.hpp"
#include "device/actions/client_action.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

// The hardware controls a page links to its screen-reader texts, as the keys
// of the accessible controls. A linked control is a kind and a number:
//   0, 1, 2: a display button, an encoder's value, an encoder's touch, each
//            with its index: the number + 1 for a number of 1 to 7, else 1;
//   3: the joycoder's encoder; 4: the joycoder's push;
//   5: the joycoder's right (a number above 0) or left;
//   any other kind: the joycoder's down (a number above 0) or up.
namespace vq::odr::renderer::accessible {

client_action_key linkedControlKey(const LinkedControl& control);
pmx::linked_keys linkedControlKeys(const LinkedControls& controls);

}  // namespace vq::odr::renderer::accessible
