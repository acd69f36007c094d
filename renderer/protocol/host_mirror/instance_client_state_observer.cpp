#include "protocol/host_mirror/instance_client_state_observer.hpp"

#include "protocol/device/static_symbol.hpp"

namespace vq::odr::protocol::host_model_observers {

void instance_client_state_observer::host_owned_instance_client_state_changed(const state& changed)
{
    if (sent_ != changed) {
        send_state(changed);
    }
}

void instance_client_state_observer::resend(const state& current)
{
    if (sent_) {
        send_state(current);
    }
}

void instance_client_state_observer::send_state(const state& current)
{
    static const vq::symbol method = static_symbol("client_instance_set_host_owned_instance_client_state");
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        ::vq::odr::pmx::instance::pack_host_owned_instance_client_state_data(packer, registry, current);
    });
    sent_ = current;
}

}  // namespace vq::odr::protocol::host_model_observers
