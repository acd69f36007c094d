/*
 * Decides which registered client holds the focus and carries actions both ways between the device
 * and the clients. Device events enter through handle(), pass the filter and go to each client in
 * clients_; what clients ask for comes back through the callback set at registration into
 * handle_device_action(), which settles focus requests here and forwards the rest to the
 * communicator. clients_ is sorted by name for lookup, while activity_ orders the unfocused
 * clients by when they last gave up the focus, latest at the back. Focusing a client takes it out
 * of activity_, and release_focus() can put it back.
 */
#include "device/focus/focus_switcher.hpp"

#include "base/util/overloaded.hpp"
#include "device/data_tracking/focus_changed_event.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {
namespace {

client_odr_client_name name_or_empty(const focus_switcher::client_pointer& client)
{
    return client ? client->name() : client_odr_client_name();
}

}  // namespace

focus_switcher::~focus_switcher()
{
    // The callbacks capture this, and clients are shared, so they may outlive the switcher. All
    // three holders are walked because a client whose name was already taken at registration is
    // missing from clients_, and a focused one has left activity_.
    for (const auto& client : clients_) {
        client->reset_action_callback();
    }
    for (const auto& client : activity_) {
        client->reset_action_callback();
    }
    if (focused_) {
        focused_->reset_action_callback();
    }
    if (communicator_) {
        communicator_->set_action_handler(nullptr);
    }
}

void focus_switcher::set_device_communicator(std::shared_ptr<device_communicator> communicator)
{
    // Detaching comes before attaching, so passing the same communicator again still ends with
    // this switcher installed.
    if (communicator_) {
        communicator_->set_action_handler(nullptr);
    }
    communicator_ = std::move(communicator);
    if (communicator_) {
        communicator_->set_action_handler(this);
    }
}

void focus_switcher::register_device_client(const client_pointer& client)
{
    spdlog::trace("focus_switcher: register_device_client {}", client->name());
    client->set_action_callback([this](const device_action& action) { handle_device_action(action); });
    // A new client goes to the front, behind all that have had the focus, because the search for
    // the next client starts at the back. Registering X, Y, Z gives Z, Y, X, so X is tried first.
    activity_.push_front(client);
    const auto place = lower_bound(client->name());
    // The first client registered under a name keeps its place in clients_. A second one with that
    // name is not found by name and gets no client actions, but can still be focused through
    // activity_.
    if (place == clients_.end() || (*place)->name() != client->name()) {
        clients_.insert(place, client);
    }
    if (observer_) {
        observer_->client_registered(client->name());
    }
}

void focus_switcher::unregister_device_client(const client_pointer& client)
{
    spdlog::trace("focus_switcher: unregister_device_client {}", client->name());
    // False keeps the leaving client out of activity_. No other client is focused in its place, so
    // the focus stays empty until someone asks for it.
    if (client == focused_) {
        release_focus(false);
    } else {
        remove_from_activity_list(client.get());
    }
    client->reset_action_callback();
    const auto found = std::find(clients_.begin(), clients_.end(), client);
    if (found != clients_.end()) {
        clients_.erase(found);
    }
    if (observer_) {
        observer_->client_unregistered(client->name());
    }
}

void focus_switcher::unregister_device_client(client_odr_client_name name)
{
    // The local copy keeps the client alive while its entry is erased and the observer is told its
    // name.
    if (const auto client = find_client(name)) {
        unregister_device_client(client);
    }
}

void focus_switcher::focus_device_client(const client_pointer& client, const std::optional<client_action>& button,
                                         bool notify)
{
    spdlog::trace("focus_switcher::focus_device_client: requested {}, current {}", name_or_empty(client),
                  name_or_empty(focused_));
    if (client == focused_) {
        return;
    }
    static const client_odr_client_name none(vq::symbol("[none]"));
    // Read before release_focus() clears focused_, because the usage event at the end still needs
    // the name.
    const client_odr_client_name previous = focused_ ? focused_->name() : none;

    if (focused_ && !focused_->can_release_focus()) {
        spdlog::error("focus_device_client::focus_device_client: client cannot release focus ({})", focused_->name());
        return;
    }
    // Asked before the focused client lets go, so that a refusal keeps the
    // device with a focused client.
    if (client && !client->can_acquire_focus()) {
        spdlog::error("focus_device_client::focus_device_client: client cannot acquire focus ({})", client->name());
        return;
    }
    release_focus(true);
    if (!client) {
        spdlog::trace("focus_switcher: releasing focus");
        return;
    }

    // Set before focus_acquired(), so that calls the client makes from there already find it
    // focused.
    focused_ = client;
    spdlog::trace("focus_switcher: focus switched to {}", client->name());
    remove_from_activity_list(client.get());
    client->focus_acquired();
    if (notify && observer_) {
        observer_->focus_changed(client);
    }
    // Tracking does not depend on notify: a change the observer is not told of can still be
    // recorded.
    if (tracker_ && !client->suppresses_focus_tracking() &&
        !client->record_focus_change({previous.value().view(), button})) {
        auto event = make_focus_changed_tracking_event(client->name(), {}, previous.value().view(), button);
        tracker_->record_event(event);
    }
}

void focus_switcher::focus_registered_client(client_odr_client_name name, const std::optional<client_action>& button)
{
    if (is_focused(name)) {
        return;
    }
    if (const auto client = find_client(name)) {
        focus_device_client(client, button, true);
    } else {
        spdlog::warn("Cannot focus client: not registered ({})", name);
    }
}

void focus_switcher::focus_last_active_client()
{
    // Checked here because release_focus() at the end does not ask the client itself.
    if (focused_ && !focused_->can_release_focus()) {
        spdlog::error("focus_switcher::focus_last_active_client: client cannot release focus ({})", focused_->name());
        return;
    }
    for (auto candidate = activity_.rbegin(); candidate != activity_.rend(); ++candidate) {
        if ((*candidate)->can_acquire_focus()) {
            // A copy, since focusing removes the candidate's entry from activity_ and invalidates
            // the iterator; the loop must return right after.
            const client_pointer client = *candidate;
            spdlog::trace("focus_switcher::focus_last_active_client: focussing {}", client->name());
            focus_device_client(client, std::nullopt, true);
            return;
        }
    }
    spdlog::trace("focus_switcher::focus_last_active_client: no client can acquire focus");
    release_focus(true);
}

void focus_switcher::release_focus(bool add_to_list)
{
    if (!focused_) {
        return;
    }
    if (add_to_list) {
        spdlog::trace("focus_switcher::release_focus: adding to lru list {}", focused_->name());
        activity_.push_back(focused_);
    }
    // focused_ is emptied before the client is told, so during focus_released() nobody holds the
    // focus. The local pointer keeps the client alive for the call.
    const client_pointer released = std::exchange(focused_, nullptr);
    released->focus_released();
}

focus_switcher::client_pointer focus_switcher::find_client(client_odr_client_name name) const
{
    const auto found = lower_bound(name);
    return found != clients_.end() && (*found)->name() == name ? *found : client_pointer();
}

bool focus_switcher::is_focused(client_odr_client_name name) const
{
    return focused_ && focused_->name() == name;
}

bool focus_switcher::is_last_active(client_odr_client_name name) const
{
    // The back is the client released last or, while none has been released, the earliest
    // registered one still in the list.
    return !activity_.empty() && activity_.back()->name() == name;
}

void focus_switcher::handle(const client_action& action)
{
    if (filter_ && filter_->handle_client_action(action)) {
        return;
    }
    // Taken once per action, so if one client moves the focus while handling it, a later client is
    // not told it is focused for the same action.
    const client_pointer focused = focused_;
    // By position and by copy: a client may register or unregister clients
    // from inside its call.
    for (std::size_t position = 0; position < clients_.size(); ++position) {
        const client_pointer client = clients_[position];
        client->handle_client_action(action, client == focused);
    }
}

void focus_switcher::handle_device_action(const device_action& action)
{
    if (filter_ && filter_->handle_device_action(action)) {
        return;
    }
    namespace device_actions = actions::device_actions;
    std::visit(util::overloaded{[this](const device_actions::request_focus& request) {
                              focus_registered_client(request.client, std::nullopt);
                          },
                          [this](const device_actions::release_focus& release) {
                              // A release from a client that no longer holds the focus is ignored,
                              // so it cannot take the focus from the current holder.
                              if (is_focused(release.client)) {
                                  focus_last_active_client();
                              }
                          },
                          [this, &action](const auto&) {
                              // Without a communicator the action is dropped.
                              if (communicator_) {
                                  communicator_->handle_action(action);
                              }
                          }},
               action);
}

std::vector<focus_switcher::client_pointer>::const_iterator focus_switcher::lower_bound(
    client_odr_client_name name) const
{
    // Must stay the order used for inserting in register_device_client(), since the binary search
    // relies on it.
    const auto before = [](const client_pointer& client, client_odr_client_name key) { return client->name() < key; };
    return std::lower_bound(clients_.begin(), clients_.end(), name, before);
}

void focus_switcher::remove_from_activity_list(const device_client* client)
{
    activity_.remove_if([client](const client_pointer& entry) { return entry.get() == client; });
}

}  // namespace vq::odr::renderer
