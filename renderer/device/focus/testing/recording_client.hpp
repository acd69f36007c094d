#pragma once

#include "device/focus/device_client.hpp"
#include "device/focus/device_communicator.hpp"
#include "device/focus/testing/global_state_factory.hpp"

#include <string>
#include <utility>
#include <vector>

// Clients and a device for tests of the focus road: they record what reaches
// them, in order. Event thread (or the test's thread).
namespace vq::odr::renderer::testing {

class recording_client final : public device_client {
public:
    struct received {
        client_action action;
        bool focused = false;
        bool operator==(const received&) const = default;
    };

    explicit recording_client(std::string_view name) : device_client(client_odr_client_name(vq::symbol(name))) {}

    void handle_client_action(const client_action& action, bool focused) override
    {
        actions.push_back({action, focused});
    }
    bool handle_unfocused_action(const client_action& action) override
    {
        unfocused.push_back(action);
        return takes_unfocused;
    }
    bool can_acquire_focus() const override { return acquires; }
    bool can_release_focus() const override { return releases; }
    void focus_acquired() override { focus_events.push_back("acquired " + std::string(name().value().view())); }
    void focus_released() override { focus_events.push_back("released " + std::string(name().value().view())); }
    bool suppresses_focus_tracking() const override { return suppresses_tracking; }
    bool record_focus_change(const focus_change_record& change) override
    {
        if (records_focus_changes) {
            recorded_changes.emplace_back(change.previous_page, change.button.has_value());
        }
        return records_focus_changes;
    }

    bool acquires = true;
    bool releases = true;
    bool suppresses_tracking = false;
    bool records_focus_changes = false;
    // Previous page, and whether a control caused the change.
    std::vector<std::pair<std::string, bool>> recorded_changes;
    bool takes_unfocused = false;
    std::vector<received> actions;
    std::vector<client_action> unfocused;
    std::vector<std::string> focus_events;
};

class recording_device_communicator final : public device_communicator {
public:
    void handle_action(const device_action& action) override { actions.push_back(action); }
    void set_usb_host_connected(bool connected) override { host_connected.push_back(connected); }
    pmx::pmx_device_specific_delegate_factory& delegate_factory() override { return delegates; }
    void set_data_tracking_event_sender(std::shared_ptr<abstract_data_tracker> tracker) override
    {
        usage_tracker = std::move(tracker);
    }

    // Hands a client action to the installed handler, as the device does.
    void deliver(const client_action& action) const { action_handler().handle(action); }

    std::vector<device_action> actions;
    std::vector<bool> host_connected;
    std::shared_ptr<abstract_data_tracker> usage_tracker;
    global_state_factory delegates;
};

}  // namespace vq::odr::renderer::testing
