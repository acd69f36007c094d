#pragma once

#include "base/rpc/dispatch_handler.hpp"
#include "models/codec/field_codec.hpp"
#include "models/codec/host_symbol.hpp"
#include "models/identifiers/identifiers.hpp"
#include "protocol/device/device_command_handler.hpp"

#include <msgpack.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>

// How the device reads each argument of the host's methods: every record and
// name with the reader of its own codec, so that an argument has the same
// wire form as the field of that type inside a record. Each reader throws
// msgpack::type_error for a value that does not convert, which the
// dispatcher reports as arguments that cannot be parsed.
namespace vq::odr::protocol::pmx {

// A name from the host that is no client name (a page), read within the
// process's budget for names from the host.
struct host_symbol {
    vq::symbol value;
};

}  // namespace vq::odr::protocol::pmx

namespace vq::msgpack_rpc {

// A record, a name or an enumeration read by `Reader(object, registry)`.
template <auto Reader, typename T>
struct argument_reader_of {
    static T read(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
    {
        return Reader(object, registry);
    }
};

// Identifiers: a non-negative integer within the range of their value.
template <typename Value, typename Tag>
struct argument_reader<tagged_value<Value, Tag>> {
    static tagged_value<Value, Tag> read(const msgpack::object& object,
                                         const msgpack_support::symbol_registry* registry)
    {
        tagged_value<Value, Tag> id;
        odr::codec::read_field(object, registry, id);
        return id;
    }
};

// BIN only; a view of the message's bytes.
template <>
struct argument_reader<std::span<const std::byte>> {
    static std::span<const std::byte> read(const msgpack::object& object, const msgpack_support::symbol_registry*)
    {
        if (object.type != msgpack::type::BIN) {
            throw msgpack::type_error();
        }
        return {reinterpret_cast<const std::byte*>(object.via.bin.ptr), object.via.bin.size};
    }
};

template <>
struct argument_reader<odr::protocol::pmx::host_symbol> {
    static odr::protocol::pmx::host_symbol read(const msgpack::object& object,
                                                const msgpack_support::symbol_registry* registry)
    {
        return {odr::codec::convert_host_symbol(object, registry)};
    }
};

// Every key must be there; an invalid version text is a value that does not
// convert like any other.
template <>
struct argument_reader<odr::protocol::pmx::handshake> {
    static odr::protocol::pmx::handshake read(const msgpack::object& object,
                                              const msgpack_support::symbol_registry* registry)
    {
        try {
            return odr::protocol::pmx::convert_handshake(object, registry);
        } catch (const std::invalid_argument&) {
            throw msgpack::type_error();
        }
    }
};

// The settings read as keys sent and values, so that a partial record
// changes only what it holds. Keys and names as text only.
template <>
struct argument_reader<odr::pmx::settings::settings_update> {
    static odr::pmx::settings::settings_update read(const msgpack::object& object,
                                                    const msgpack_support::symbol_registry*)
    {
        return odr::pmx::settings::convert_settings_update(object);
    }
};

// Nil for none, else a signed 32-bit integer.
template <>
struct argument_reader<std::optional<int>>
    : argument_reader_of<&odr::models::convert_sound_selection, std::optional<int>> {};

template <>
struct argument_reader<odr::models::global_notification>
    : argument_reader_of<&odr::models::convert_global_notification, odr::models::global_notification> {};
template <>
struct argument_reader<odr::models::client_notification>
    : argument_reader_of<&odr::models::convert_client_notification, odr::models::client_notification> {};
template <>
struct argument_reader<odr::instance_info> : argument_reader_of<&odr::convert_instance_info, odr::instance_info> {};
template <>
struct argument_reader<odr::system::system_command>
    : argument_reader_of<&odr::system::convert_system_command, odr::system::system_command> {};
template <>
struct argument_reader<odr::pmx::instance::host_owned_instance_client_state_data>
    : argument_reader_of<&odr::pmx::instance::convert_host_owned_instance_client_state_data,
                         odr::pmx::instance::host_owned_instance_client_state_data> {};
template <>
struct argument_reader<odr::pmx::keyglow::keyglow_model_data>
    : argument_reader_of<&odr::pmx::keyglow::convert_keyglow_model, odr::pmx::keyglow::keyglow_model_data> {};
template <>
struct argument_reader<odr::models::mixer_model_track_data>
    : argument_reader_of<&odr::models::convert_mixer_model_track_data, odr::models::mixer_model_track_data> {};
template <>
struct argument_reader<odr::models::mixer_meters>
    : argument_reader_of<&odr::models::convert_mixer_meters, odr::models::mixer_meters> {};
template <>
struct argument_reader<odr::models::mixer_track_data_property>
    : argument_reader_of<&odr::models::convert_mixer_track_data_property, odr::models::mixer_track_data_property> {};
template <>
struct argument_reader<odr::models::track_info_property>
    : argument_reader_of<&odr::models::convert_track_info_property, odr::models::track_info_property> {};
template <>
struct argument_reader<odr::models::parameter_page_viewmodel_data<odr::protocol::device_asset_id>>
    : argument_reader_of<&odr::models::convert_parameter_page_viewmodel_data,
                         odr::models::parameter_page_viewmodel_data<odr::protocol::device_asset_id>> {};
template <>
struct argument_reader<odr::models::parameter_page_plugin_data<odr::protocol::device_asset_id>>
    : argument_reader_of<&odr::models::convert_parameter_page_plugin_data,
                         odr::models::parameter_page_plugin_data<odr::protocol::device_asset_id>> {};
template <>
struct argument_reader<odr::models::parameter_page_device_owned_viewstate>
    : argument_reader_of<&odr::models::read_device_owned_viewstate,
                         odr::models::parameter_page_device_owned_viewstate> {};
template <>
struct argument_reader<odr::models::parameter_page_host_owned_viewstate>
    : argument_reader_of<&odr::models::read_host_owned_viewstate, odr::models::parameter_page_host_owned_viewstate> {
};
template <>
struct argument_reader<odr::models::parameter_page_plugin_data_property>
    : argument_reader_of<&odr::models::convert_parameter_page_plugin_data_property,
                         odr::models::parameter_page_plugin_data_property> {};
template <>
struct argument_reader<odr::models::parameter_value>
    : argument_reader_of<&odr::models::convert_parameter_value, odr::models::parameter_value> {};
template <>
struct argument_reader<odr::models::device_browser_data>
    : argument_reader_of<&odr::models::convert_browser_data, odr::models::device_browser_data> {};
template <>
struct argument_reader<odr::models::device_browser_filters>
    : argument_reader_of<&odr::models::convert_browser_filters, odr::models::device_browser_filters> {};
template <>
struct argument_reader<odr::models::browser_filters_property>
    : argument_reader_of<&odr::models::convert_browser_filters_property, odr::models::browser_filters_property> {};
template <>
struct argument_reader<odr::models::device_sound_results>
    : argument_reader_of<&odr::models::convert_sound_results, odr::models::device_sound_results> {};
template <>
struct argument_reader<odr::models::browser_settings>
    : argument_reader_of<&odr::models::convert_browser_settings, odr::models::browser_settings> {};
template <>
struct argument_reader<odr::models::device_sound_item>
    : argument_reader_of<&odr::models::convert_sound_item, odr::models::device_sound_item> {};
template <>
struct argument_reader<odr::models::plugin_chain_model_data>
    : argument_reader_of<&odr::models::convert_plugin_chain_model_data, odr::models::plugin_chain_model_data> {};
template <>
struct argument_reader<odr::models::fluxplay_engine_state>
    : argument_reader_of<&odr::models::convert_fluxplay_engine_state, odr::models::fluxplay_engine_state> {};
template <>
struct argument_reader<odr::models::fluxplay_device_owned_viewstate>
    : argument_reader_of<&odr::models::convert_fluxplay_device_owned_viewstate,
                         odr::models::fluxplay_device_owned_viewstate> {};
template <>
struct argument_reader<odr::protocol::accessibility_status>
    : argument_reader_of<&odr::protocol::convert_accessibility_status, odr::protocol::accessibility_status> {};
template <>
struct argument_reader<odr::protocol::midi_template_transfer_event>
    : argument_reader_of<&odr::protocol::convert_midi_template_transfer_event,
                         odr::protocol::midi_template_transfer_event> {};

}  // namespace vq::msgpack_rpc
