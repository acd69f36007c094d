/*
 * Turns the parameter page view states into MessagePack and back by handing each call to the
 * generic record codec. The codec is steered by the record layouts in view_state_wire_forms.hpp,
 * which has to be included here so that those specializations are visible where the templates are
 * instantiated. Callers need only the plain functions.
 */
#include "models/parameters/view_state.hpp"

#include "models/parameters/view_state_wire_forms.hpp"

namespace vq::odr::models {

parameter_page_host_owned_viewstate read_host_owned_viewstate(const msgpack::object& object,
                                                              const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<parameter_page_host_owned_viewstate>(object, registry);
}

parameter_page_device_owned_viewstate read_device_owned_viewstate(const msgpack::object& object,
                                                                  const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<parameter_page_device_owned_viewstate>(object, registry);
}

void write_host_owned_viewstate(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                const parameter_page_host_owned_viewstate& viewstate)
{
    codec::write_record(packer, registry, viewstate);
}

void write_layout_sections(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                           const layout_sections& sections)
{
    // A vector of sections has no record_layout of its own, so it goes through write_field rather
    // than write_record.
    codec::write_field(packer, registry, sections);
}

void write_view_address(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                        const view_address& address)
{
    codec::write_field(packer, registry, address);
}

}  // namespace vq::odr::models
