#include "models/fluxplay/device_owned_viewstate.hpp"

#include "models/fluxplay/device_owned_viewstate_wire_form.hpp"

namespace vq::odr::models {

fluxplay_device_owned_viewstate convert_fluxplay_device_owned_viewstate(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<fluxplay_device_owned_viewstate>(object, registry);
}

void pack_fluxplay_device_owned_viewstate(codec::record_packer& packer,
                                          const msgpack_support::symbol_registry* registry,
                                          const fluxplay_device_owned_viewstate& viewstate)
{
    codec::write_record(packer, registry, viewstate);
}

}  // namespace vq::odr::models
