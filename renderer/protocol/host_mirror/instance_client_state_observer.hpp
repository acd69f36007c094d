#pragma once

#include "models/instance/instance_client_state.hpp"
#include "protocol/host_mirror/focused_observer_base.hpp"

#include <optional>

// Mirrors a host instance's host-owned state (transport, track, tempo and so
// on) with "client_instance_set_host_owned_instance_client_state" whenever it
// differs from what was sent last. The device keeps the state of every
// instance, so it is sent also while another instance has the focus.
namespace vq::odr::protocol::host_model_observers {

class instance_client_state_observer final : public ::vq::odr::pmx::instance::instance_client_state::observer,
                                             public impl::focused_observer_base {
public:
    using state = ::vq::odr::pmx::instance::host_owned_instance_client_state_data;
    using focused_observer_base::focused_observer_base;

    void host_owned_instance_client_state_changed(const state& changed) override;
    void unassigned_notification_b(const state&) override {}

    // After the device lost its instances: sends the state again when one
    // was sent before.
    void resend(const state& current);

private:
    void send_state(const state& current);

    std::optional<state> sent_;
};

}  // namespace vq::odr::protocol::host_model_observers
