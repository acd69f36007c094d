/*
 * Sends an instance's key glow data to the device when it differs from the copy in sent_, which
 * starts empty and so lets the first change through. Focus is not checked.
 */
#include "protocol/host_mirror/keyglow_observer.hpp"

#include "protocol/device/static_symbol.hpp"

namespace vq::odr::protocol::host_model_observers {

void keyglow_observer::model_changed(const ::vq::odr::pmx::client_keyglow_model& model)
{
    if (sent_ != model.get_data()) {
        send_model(model.get_data());
    }
}

void keyglow_observer::resend(const ::vq::odr::pmx::client_keyglow_model& model)
{
    // With nothing sent yet there is nothing to restore; model_changed makes the first send.
    if (sent_) {
        send_model(model.get_data());
    }
}

void keyglow_observer::send_model(const ::vq::odr::pmx::keyglow::keyglow_model_data& data)
{
    static const vq::symbol method = static_symbol("client_instance_keyglow_set");
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        ::vq::odr::pmx::keyglow::pack_keyglow_model(packer, registry, data);
    });
    sent_ = data;
}

}  // namespace vq::odr::protocol::host_model_observers
