/*
 * Reads and writes the parameter page records for device_asset_id by instantiating the generic
 * record codec, with the layouts coming from the included wire forms. A registry, when given, is
 * passed straight through.
 */
#include "models/parameters/plugin_data.hpp"

#include "models/parameters/plugin_data_wire_forms.hpp"

namespace vq::odr::models {

using protocol::device_asset_id;

parameter_page_viewmodel_data<device_asset_id> convert_parameter_page_viewmodel_data(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<parameter_page_viewmodel_data<device_asset_id>>(object, registry);
}

parameter_page_plugin_data<device_asset_id> convert_parameter_page_plugin_data(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<parameter_page_plugin_data<device_asset_id>>(object, registry);
}

std::optional<rgb_color> convert_rgb_color(const msgpack::object& object,
                                           const msgpack_support::symbol_registry* registry)
{
    // Goes through read_field instead of read_record, because the value may be nil and a plain
    // record has no way to say so; nil gives an empty optional.
    std::optional<rgb_color> color;
    codec::read_field(object, registry, color);
    return color;
}

void write_parameter_page_plugin_data(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                      const parameter_page_plugin_data<device_asset_id>& data)
{
    codec::write_record(packer, registry, data);
}

}  // namespace vq::odr::models
