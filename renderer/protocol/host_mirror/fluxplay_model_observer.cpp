#include "protocol/host_mirror/fluxplay_model_observer.hpp"

#include "protocol/device/static_symbol.hpp"

namespace vq::odr::protocol::host_model_observers {

void fluxplay_model_observer::model_changed(const models::fluxplay_model& model)
{
    const models::fluxplay_engine_state& state = model.get_engine_state();
    if (!focused() || sent_ == state) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_fluxplay_set_data");
    sender().send(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        models::pack_fluxplay_engine_state(packer, registry, client().value(), state);
    });
    sent_ = state;
}

void fluxplay_model_observer::device_owned_viewstate_changed(const models::fluxplay_model&) {}

}  // namespace vq::odr::protocol::host_model_observers
