#pragma once

#include "models/connection/notifications.hpp"

#include <deque>

// The notification client's queue of global notifications; the first one
// is the one shown. Event thread.
namespace vq::odr::renderer {

using notification_queue = std::deque<models::global_notification>;

}  // namespace vq::odr::renderer
