/*
 * Sends an instance's plug-in chain, or just its current index, when it has the focus and differs
 * from the copy in sent_.
 */
#include "protocol/host_mirror/plugin_chain_observer.hpp"

#include "protocol/device/static_symbol.hpp"

namespace vq::odr::protocol::host_model_observers {

void plugin_chain_observer::model_changed(const models::plugin_chain_model& model)
{
    const models::plugin_chain_model_data& chain = model.get_data();
    if (!focused() || sent_ == chain) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_plugin_chain_model_set");
    // The packing function takes the client's name itself, so this goes straight to the sender,
    // not through send_params.
    sender().send(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        models::pack_plugin_chain_model_data(packer, registry, client().value(), chain);
    });
    sent_ = chain;
}

void plugin_chain_observer::current_plugin_index_changed(std::int32_t index)
{
    if (!focused() || (sent_ && sent_->current_plugin_index == index)) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_plugin_chain_model_set_current_index");
    send_params(method, [&](codec::record_packer& packer, const symbol_registry*) { packer.pack(index); });
    // Before a chain was sent there is no copy to update; sent_ stays empty and the next
    // model_changed with focus sends the whole chain.
    if (sent_) {
        sent_->current_plugin_index = index;
    }
}

}  // namespace vq::odr::protocol::host_model_observers
