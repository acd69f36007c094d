#pragma once

#include "device/focus/device_client.hpp"
#include "models/connection/notifications.hpp"
#include "settings/notifications/notification_model.hpp"

#include <memory>

// The notification page's client: it queues the host's and the device's
// notifications, takes the focus when one arrives and shows them one at a
// time until each is skipped with the eighth display button ("Skip"); it
// gives the focus back when the queue runs empty, keeps it while a
// notification that holds the focus is queued and drops the whole queue
// when the focus is taken from it. Event thread.
namespace vq::odr::renderer {

class notification_client final : public odr_client {
public:
    explicit notification_client(pmx::pmx_device_specific_delegate_factory& factory);
    ~notification_client() override;

    // "notification".
    static client_odr_client_name client_name();

    // An equal notification already queued makes no entry and no focus
    // request; a full queue may refuse it (see notification_model::add).
    void add_notification(models::global_notification notification);

    void handle_client_action(const client_action& action, bool focused) override;
    bool can_acquire_focus() const override { return !model_->empty(); }
    bool can_release_focus() const override { return !model_->holds_focus(); }
    void focus_acquired() override;
    void focus_released() override { model_->clear(); }

    const notification_model& model() const { return *model_; }

private:
    // Publishes the queue, whose front the page shows, and shows the page.
    void show_front(bool refresh);

    std::shared_ptr<notification_model> model_;
    std::unique_ptr<abstract_notification_device_specific_delegate> delegate_;
};

}  // namespace vq::odr::renderer
