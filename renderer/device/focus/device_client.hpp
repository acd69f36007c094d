#pragma once

#include "device/actions/client_action.hpp"
#include "device/actions/device_action.hpp"
#include "device/delegates/pmx_device_specific_delegate_factory.hpp"
#include "protocol/symbols/client_name.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

// Every screen controller of the device is a client: it receives every
// client action and asks the device for pages, models and the focus through
// device actions. Clients are created, registered and destroyed by the client
// manager and held by shared pointers. Event thread.
namespace vq::odr::renderer {

// A change of the focus as the usage data records it: the client that had
// the focus ("[none]" without one) and the control that caused the change.
struct focus_change_record {
    std::string_view previous_page;
    const std::optional<client_action>& button;
};

class device_client {
public:
    using action_callback = std::function<void(const device_action& action)>;

    explicit device_client(client_odr_client_name name);
    virtual ~device_client() = default;
    device_client(const device_client&) = delete;
    device_client& operator=(const device_client&) = delete;

    // Every registered client gets every action; `focused` is true only for
    // the client that holds the focus.
    virtual void handle_client_action(const client_action& action, bool focused) = 0;
    // An action offered to this client whether it is focused or not; true
    // when the client took it.
    virtual bool handle_unfocused_action(const client_action& /*action*/) { return false; }
    virtual bool can_acquire_focus() const = 0;
    virtual bool can_release_focus() const { return true; }
    // After the client became / stopped being the focused one.
    virtual void focus_acquired() = 0;
    virtual void focus_released() = 0;
    // Asked right after focus_acquired: true keeps this change out of the
    // usage data.
    virtual bool suppresses_focus_tracking() const { return false; }
    // Offered each recorded change: true when the client recorded its own
    // usage event, else the focus switcher records the plain one.
    virtual bool record_focus_change(const focus_change_record& /*change*/) { return false; }

    client_odr_client_name name() const { return name_; }

    // Hands the action to the current callback: the focus switcher while the
    // client is registered, else nobody. The action has been carried out or
    // dropped when this returns.
    void perform_action(const device_action& action) const;
    void set_action_callback(action_callback callback) { callback_ = std::move(callback); }
    void reset_action_callback();

private:
    action_callback callback_;
    client_odr_client_name name_;
};

// The base of every concrete client: keeps a share of the device's LED
// hardware controller.
class odr_client : public device_client {
public:
    odr_client(client_odr_client_name name, pmx::pmx_device_specific_delegate_factory& factory);

protected:
    abstract_led_hardware_controller& led_hardware_controller() const { return *leds_; }

private:
    std::shared_ptr<abstract_led_hardware_controller> leds_;
};

}  // namespace vq::odr::renderer
