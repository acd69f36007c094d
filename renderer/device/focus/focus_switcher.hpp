#pragma once

#include "device/actions/client_action.hpp"
#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/focus/abstract_focus_observer.hpp"
#include "device/focus/abstract_global_client.hpp"
#include "device/focus/device_client.hpp"
#include "device/focus/device_communicator.hpp"

#include <list>
#include <memory>
#include <optional>
#include <vector>

// Decides which client holds the focus: whose page is shown and who answers
// the controls. It is the device's client action handler (every registered
// client gets every action) and every registered client's action callback
// (focus requests are handled here, the rest goes to the device). It keeps
// the clients in the order they were last active, so that a client giving
// the focus back hands it to the one before. Event thread; clients may call
// back into it from inside its calls.
namespace vq::odr::renderer {

class focus_switcher final : public abstract_client_action_handler {
public:
    using client_pointer = std::shared_ptr<device_client>;

    focus_switcher() = default;
    // Puts the no-op callback back into every client it knows and leaves the
    // communicator with the no-op handler.
    ~focus_switcher() override;
    focus_switcher(const focus_switcher&) = delete;
    focus_switcher& operator=(const focus_switcher&) = delete;

    void set_device_communicator(std::shared_ptr<device_communicator> communicator);
    void set_focus_observer(std::shared_ptr<abstract_focus_observer> observer) { observer_ = std::move(observer); }
    void set_action_filter(std::shared_ptr<abstract_global_client> filter) { filter_ = std::move(filter); }
    void set_data_tracking_event_sender(std::shared_ptr<abstract_data_tracker> tracker)
    {
        tracker_ = std::move(tracker);
    }

    // A second client under a registered name only joins the activity list.
    void register_device_client(const client_pointer& client);
    // Takes the focus from the client first (it does not join the activity
    // list); focuses nobody else.
    void unregister_device_client(const client_pointer& client);
    void unregister_device_client(client_odr_client_name name);

    // `client` empty releases the focus; `button` is what the user pressed,
    // for the usage data; `notify` tells the focus observer.
    void focus_device_client(const client_pointer& client, const std::optional<client_action>& button, bool notify);
    void focus_registered_client(client_odr_client_name name, const std::optional<client_action>& button);
    // Focuses the most recently active client that can take the focus.
    void focus_last_active_client();
    void release_focus(bool add_to_list);

    client_pointer find_client(client_odr_client_name name) const;
    const client_pointer& focused_client() const { return focused_; }
    bool is_focused(client_odr_client_name name) const;
    bool is_last_active(client_odr_client_name name) const;
    // Least recently active first.
    const std::list<client_pointer>& activity_list() const { return activity_; }
    const std::vector<client_pointer>& registered_clients() const { return clients_; }

    // A registered client's device action: the filter first, then the focus
    // requests here, the rest to the device.
    void handle_device_action(const device_action& action);

    // abstract_client_action_handler
    void handle(const client_action& action) override;

private:
    std::vector<client_pointer>::const_iterator lower_bound(client_odr_client_name name) const;
    void remove_from_activity_list(const device_client* client);

    // Sorted by the name's symbol (its table entry, not its text).
    std::vector<client_pointer> clients_;
    std::list<client_pointer> activity_;
    client_pointer focused_;
    std::shared_ptr<device_communicator> communicator_;
    std::shared_ptr<abstract_focus_observer> observer_;
    std::shared_ptr<abstract_global_client> filter_;
    std::shared_ptr<abstract_data_tracker> tracker_;
};

}  // namespace vq::odr::renderer
