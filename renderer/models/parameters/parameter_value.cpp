/*
 * Implements the public conversions of parameter values and ids by handing them to the generic
 * field codec, which finds the kind names and record layouts through the included wire forms.
 */
#include "models/parameters/parameter_value.hpp"

#include "models/parameters/parameter_wire_forms.hpp"

namespace vq::odr::models {

parameter_value convert_parameter_value(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    parameter_value value;
    codec::read_field(object, registry, value);
    return value;
}

parameter_id convert_parameter_id(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    // Just a starting value; the read fills in the id.
    parameter_id id(0);
    codec::read_field(object, registry, id);
    return id;
}

void write_parameter_value(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                           const parameter_value& value)
{
    codec::write_field(packer, registry, value);
}

}  // namespace vq::odr::models
