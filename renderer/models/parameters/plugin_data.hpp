#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"
#include "models/identifiers/identifiers.hpp"
#include "models/parameters/plugin_parameters.hpp"
#include "models/parameters/view_state.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>

// The parameter pages of one host plug-in instance, as the agent sends them
// with "client_instance_parameter_page_model_set" (the whole model) and
// "client_instance_parameter_page_model_set_plugin_data" (the plug-in data).
// The records are templates over the type that names a picture; the device
// uses protocol::device_asset_id.
namespace vq::odr::models {

struct rgb_color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const rgb_color&, const rgb_color&) = default;
};

template <typename Asset>
struct parameter_page_plugin_data {
    std::string name;
    // The picture behind the plug-in's page.
    std::optional<Asset> background;
    parameter_page_parameters parameters;
    std::optional<rgb_color> plugin_color;
    // The colour of the plug-in's controls.
    std::optional<rgb_color> vts_control_color;

    friend bool operator==(const parameter_page_plugin_data&, const parameter_page_plugin_data&) = default;
};

template <typename Asset>
struct parameter_page_viewmodel_data {
    parameter_page_plugin_data<Asset> plugin_data;
    parameter_page_device_owned_viewstate device_owned_viewstate;
    parameter_page_host_owned_viewstate host_owned_viewstate;

    friend bool operator==(const parameter_page_viewmodel_data&, const parameter_page_viewmodel_data&) = default;
};

// With a registry the keys (not those inside the parameters) and the texts
// may also be registry ids.
parameter_page_viewmodel_data<protocol::device_asset_id> convert_parameter_page_viewmodel_data(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry);
parameter_page_plugin_data<protocol::device_asset_id> convert_parameter_page_plugin_data(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry);
// Nil, or a map of "r", "g" and "b", each 0 to 255.
std::optional<rgb_color> convert_rgb_color(const msgpack::object& object,
                                           const msgpack_support::symbol_registry* registry);

void write_parameter_page_plugin_data(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                      const parameter_page_plugin_data<protocol::device_asset_id>& data);

}  // namespace vq::odr::models
