/*
 * Handles changes to a single property of the plug-in data. One function reads which property is
 * meant, a second reads the value in the type that property calls for, and a third moves the value
 * into the data. The property has to be known before its value can be read, as the value does not
 * say which property it belongs to.
 */
#include "models/parameters/plugin_data_property.hpp"

#include "models/codec/take_alternative.hpp"
#include "models/parameters/plugin_data_wire_forms.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::codec {

template <>
struct enum_names<models::parameter_page_plugin_data_property> {
    // Order must follow the enumerators, since property_name uses the enum value as an index into
    // this list.
    static constexpr name_list<5> names{"name", "background", "parameters", "plugin_color", "vts_control_color"};
};

}  // namespace vq::odr::codec

namespace vq::odr::models {

namespace {

using property = parameter_page_plugin_data_property;
using property_value = parameter_page_plugin_data_property_value;
using protocol::device_asset_id;

// Reads `object` as alternative T of the value.
template <typename T>
property_value read_as(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    T value{};
    codec::read_field(object, registry, value);
    // Names the alternative by type, which requires T to occur once in the variant; this is why
    // both colours share the optional rgb_color.
    return property_value(std::in_place_type<T>, std::move(value));
}

}  // namespace

parameter_page_plugin_data_property convert_parameter_page_plugin_data_property(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    // With a registry a name may arrive as binary, which is read as text here; other types go to
    // the symbol lookup below.
    if (registry != nullptr && object.type == msgpack::type::BIN) {
        // Copies the object's header but not its bytes: the text still points into the original
        // buffer.
        msgpack::object text = object;
        text.type = msgpack::type::STR;
        text.via.str.size = object.via.bin.size;
        text.via.str.ptr = object.via.bin.ptr;
        return codec::enum_from_name<property>(text);
    }
    return codec::enum_from_symbol<property>(object, registry);
}

parameter_page_plugin_data_property_value convert_parameter_page_plugin_data_property_value(
    const msgpack::object& object, parameter_page_plugin_data_property property,
    const msgpack_support::symbol_registry* registry)
{
    switch (property) {
    case property::name:
        return read_as<std::string>(object, registry);
    case property::background:
        return read_as<std::optional<device_asset_id>>(object, registry);
    case property::parameters:
        return read_as<parameter_page_parameters>(object, registry);
    case property::plugin_color:
    case property::vts_control_color:
        return read_as<std::optional<rgb_color>>(object, registry);
    }
    // Reached when the enum holds a number outside its enumerators, for example after a cast.
    throw msgpack::type_error();
}

std::string_view property_name(parameter_page_plugin_data_property property)
{
    return codec::enum_names<parameter_page_plugin_data_property>::names.at(static_cast<std::size_t>(property));
}

// Returns whether the value was stored. A colour given for property::name does not hold a string,
// so nothing is taken and the result is false.
bool apply_plugin_data_property(parameter_page_plugin_data<device_asset_id>& data,
                                parameter_page_plugin_data_property property,
                                parameter_page_plugin_data_property_value value)
{
    bool taken = false;
    switch (property) {
    case property::name:
        taken = codec::take_alternative(data.name, value);
        break;
    case property::background:
        taken = codec::take_alternative(data.background, value);
        break;
    case property::parameters:
        taken = codec::take_alternative(data.parameters, value);
        break;
    case property::plugin_color:
        taken = codec::take_alternative(data.plugin_color, value);
        break;
    // Both colours take the same type, so the value cannot reveal a mix-up: the property alone
    // decides which one is set.
    case property::vts_control_color:
        taken = codec::take_alternative(data.vts_control_color, value);
        break;
    }
    if (!taken) {
        spdlog::warn("apply_plugin_data_property: value does not fit property {}; plug-in data unchanged",
                     property_name(property));
    }
    return taken;
}

}  // namespace vq::odr::models
