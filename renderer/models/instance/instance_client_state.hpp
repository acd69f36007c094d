#pragma once

#include "models/instance/instance_client_state_data.hpp"
#include "models/observers/observer_storage.hpp"

#include <memory>
#include <utility>

namespace vq::odr::pmx::instance {

// The two halves of a host instance's state.
class instance_client_state {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void host_owned_instance_client_state_changed(const host_owned_instance_client_state_data& state) = 0;
        // Neither of these is ever raised; they are kept so that observers of
        // the full interface compile.
        virtual void unassigned_notification_a(const host_owned_instance_client_state_data& state)
        {
            host_owned_instance_client_state_changed(state);
        }
        virtual void unassigned_notification_b(const host_owned_instance_client_state_data& state) = 0;
    };

    const host_owned_instance_client_state_data& get_host_owned_state() const noexcept { return host_owned_; }
    host_owned_instance_client_state_data& host_owned_state() noexcept { return host_owned_; }
    const device_owned_instance_client_state_data& get_device_owned_state() const noexcept { return device_owned_; }
    device_owned_instance_client_state_data& device_owned_state() noexcept { return device_owned_; }

    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_host_owned_state_changed() const
    {
        observer_.notify(&observer::host_owned_instance_client_state_changed, host_owned_);
    }

private:
    host_owned_instance_client_state_data host_owned_;
    device_owned_instance_client_state_data device_owned_;
    models::single_observer<observer> observer_;
};

}  // namespace vq::odr::pmx::instance
