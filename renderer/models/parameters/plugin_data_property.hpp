#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/parameters/plugin_data.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// One field of the plug-in data replaced on its own, with
// "client_instance_parameter_page_model_update_property" (client, property,
// value).
namespace vq::odr::models {

enum class parameter_page_plugin_data_property : std::uint8_t {
    name,
    background,
    parameters,
    plugin_color,
    vts_control_color,
};

// The new value; both colours share the last alternative.
using parameter_page_plugin_data_property_value =
    std::variant<std::string, std::optional<protocol::device_asset_id>, parameter_page_parameters,
                 std::optional<rgb_color>>;

// The property's exact name; with a registry also its registry id, and the
// name may also come as BIN.
parameter_page_plugin_data_property convert_parameter_page_plugin_data_property(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry);

// The value read as the field that `property` names is read in the plug-in
// data.
parameter_page_plugin_data_property_value convert_parameter_page_plugin_data_property_value(
    const msgpack::object& object, parameter_page_plugin_data_property property,
    const msgpack_support::symbol_registry* registry);

std::string_view property_name(parameter_page_plugin_data_property property);

// Replaces the field that `property` names. A value of another field's type
// is logged at warning level and changes nothing; returns whether it was
// taken.
bool apply_plugin_data_property(parameter_page_plugin_data<protocol::device_asset_id>& data,
                                parameter_page_plugin_data_property property,
                                parameter_page_plugin_data_property_value value);

}  // namespace vq::odr::models
