#include "settings/notifications/notification_model.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {
namespace {

bool keeps_focus(const models::global_notification& notification)
{
    return notification.blocking_state != models::blocking_state::focus_releasable;
}

}  // namespace

notification_model::add_result notification_model::add(models::global_notification notification)
{
    if (std::ranges::find(queue_, notification) != queue_.end()) {
        return add_result::duplicate;
    }
    if (queue_.size() >= capacity) {
        if (!keeps_focus(notification)) {
            spdlog::warn("notification_model: queue full ({}), notification '{}' dropped", capacity,
                         notification.notification.title);
            return add_result::full;
        }
        // The shown record stays on the screen; only a waiting one gives way.
        const auto waiting = std::ranges::find_if(queue_.rbegin(), queue_.rend() - 1,
                                                  [](const auto& queued) { return !keeps_focus(queued); });
        if (waiting == queue_.rend() - 1) {
            spdlog::error("notification_model: queue full of blocking notifications ({}), notification '{}' dropped",
                          capacity, notification.notification.title);
            return add_result::full;
        }
        spdlog::warn("notification_model: queue full ({}), notification '{}' dropped for '{}'", capacity,
                     waiting->notification.title, notification.notification.title);
        queue_.erase(std::next(waiting).base());
    }
    queue_.push_back(std::move(notification));
    return add_result::added;
}

std::optional<models::global_notification> notification_model::front() const
{
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.front();
}

bool notification_model::front_skippable() const
{
    return queue_.empty() || queue_.front().blocking_state != models::blocking_state::requires_restart;
}

void notification_model::pop_front()
{
    if (!queue_.empty() && front_skippable()) {
        queue_.pop_front();
    }
}

bool notification_model::holds_focus() const
{
    return std::ranges::any_of(queue_, keeps_focus);
}

}  // namespace vq::odr::renderer
