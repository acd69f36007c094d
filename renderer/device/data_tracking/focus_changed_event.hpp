#pragma once

#include "device/actions/client_action.hpp"
#include "models/connection/data_tracking.hpp"
#include "protocol/symbols/client_name.hpp"

#include <optional>
#include <string_view>

namespace vq::odr::renderer {

// The usage event "Focus Changed": the client now shown as its value, with
// "Subpage", "Previous Page", "Was Clicked" (1 when a client action caused
// the change) and "Button" (that action printed, or empty).
protocol::data_tracking_event make_focus_changed_tracking_event(client_odr_client_name client,
                                                                std::string_view subpage,
                                                                std::string_view previous_page,
                                                                const std::optional<client_action>& button);

}  // namespace vq::odr::renderer
