#pragma once

#include "device/actions/client_action.hpp"
#include "device/actions/device_action.hpp"
#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/delegates/pmx_device_specific_delegate_factory.hpp"

#include <memory>

// The two interfaces on the device's side of the clients. Event thread.
namespace vq::odr::renderer {

// Takes the client actions that the device converts from its events.
class abstract_client_action_handler {
public:
    virtual ~abstract_client_action_handler() = default;
    virtual void handle(const client_action& action) = 0;
};

// Drops every action; the device's handler while nobody is installed.
class nop_client_action_handler final : public abstract_client_action_handler {
public:
    void handle(const client_action&) override {}

    static nop_client_action_handler& instance();
};

// The device as the clients see it: it carries out their device actions and
// hands its client actions to one handler.
class device_communicator {
public:
    device_communicator() = default;
    virtual ~device_communicator() = default;
    device_communicator(const device_communicator&) = delete;
    device_communicator& operator=(const device_communicator&) = delete;

    virtual void handle_action(const device_action& action) = 0;
    // Whether a computer is connected over USB.
    virtual void set_usb_host_connected(bool connected) = 0;
    virtual pmx::pmx_device_specific_delegate_factory& delegate_factory() = 0;
    // Whether a client of the agent or the DAW control side takes the
    // keyboard's controls.
    virtual void set_control_target_present(bool /*present*/) {}
    virtual void set_data_tracking_event_sender(std::shared_ptr<abstract_data_tracker> /*tracker*/) {}

    // Null installs the no-op handler. The handler must outlive its
    // installation.
    void set_action_handler(abstract_client_action_handler* handler)
    {
        handler_ = handler ? handler : &nop_client_action_handler::instance();
    }

protected:
    abstract_client_action_handler& action_handler() const { return *handler_; }

private:
    abstract_client_action_handler* handler_ = &nop_client_action_handler::instance();
};

}  // namespace vq::odr::renderer
