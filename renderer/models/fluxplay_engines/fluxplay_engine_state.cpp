#include "models/fluxplay_engines/fluxplay_engine_state.hpp"

#include "base/msgpack_support/registered_symbol.hpp"
#include "models/fluxplay_engines/fluxplay_engine_wire_forms.hpp"

namespace vq::odr::models {

fluxplay_engine_state convert_fluxplay_engine_state(const msgpack::object& object,
                                                    const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<fluxplay_engine_state>(object, registry);
}

void pack_fluxplay_engine_state(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                symbol client, const fluxplay_engine_state& state)
{
    packer.pack_array(2);
    msgpack_support::pack_registered_symbol(packer, registry, client);
    codec::write_record(packer, registry, state);
}

}  // namespace vq::odr::models
