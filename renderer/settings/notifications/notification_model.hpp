#pragma once

#include "models/connection/notifications.hpp"

#include <cstddef>
#include <deque>
#include <optional>

// The notifications waiting to be shown, in arrival order; the front one is
// the one shown. The notification client fills and empties it, the
// notification page and its lights read it. Event thread.
namespace vq::odr::renderer {

class notification_model {
public:
    // More notifications than anyone skips through; a host sending without
    // end must not grow the queue without end.
    static constexpr std::size_t capacity = 32;

    enum class add_result { added, duplicate, full };

    // An equal record anywhere in the queue makes no entry. When the queue
    // is full a record that holds no focus is dropped with a warning; one
    // that holds the focus takes the place of the newest waiting record that
    // holds none, and is dropped with an error when there is none. A queued
    // record that holds the focus is never dropped.
    add_result add(models::global_notification notification);

    std::optional<models::global_notification> front() const;
    // True when the queue is empty or the front one can be skipped.
    bool front_skippable() const;
    // Removes the front record unless it cannot be skipped.
    void pop_front();
    void clear() { queue_.clear(); }

    bool empty() const { return queue_.empty(); }
    std::size_t size() const { return queue_.size(); }
    // Whether any queued record keeps the focus on the notification page.
    bool holds_focus() const;
    // Front first.
    const std::deque<models::global_notification>& records() const { return queue_; }

private:
    std::deque<models::global_notification> queue_;
};

}  // namespace vq::odr::renderer
