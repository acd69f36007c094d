#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>

// The two halves of a host instance's state. The host owns the DAW side
// (transport, undo, track, tempo and so on) and sends it with
// "client_instance_set_host_owned_instance_client_state"; the device owns the
// page it shows and whether the instance has the key lights, and sends them
// with "client_instance_set_device_owned_instance_client_state". Absent
// values mean that the host has nothing to show there, never an empty text.
namespace vq::odr::pmx::instance {

enum class transport_state : std::uint8_t { stopped = 0, paused = 1, playing = 2 };
enum class recording_state : std::uint8_t { off = 0, armed = 1, recording = 2 };
enum class toggle_state : std::uint8_t { disabled = 0, off = 1, on = 2 };
enum class instance_page : std::uint8_t { browser = 0, mixer = 1, parameter = 2, fluxplay = 3 };

struct transport_section_state {
    transport_state transport = transport_state::stopped;
    recording_state recording = recording_state::off;
    std::optional<toggle_state> metro;
    std::optional<toggle_state> loop;
    std::optional<toggle_state> tap_tempo;
    std::optional<toggle_state> count_in;

    friend bool operator==(const transport_section_state&, const transport_section_state&) = default;
};

struct undo_state {
    bool can_undo = false;
    bool can_redo = false;

    friend bool operator==(const undo_state&, const undo_state&) = default;
};

struct quantize_state {
    bool can_quantize = false;
    bool can_quantize_half = false;

    friend bool operator==(const quantize_state&, const quantize_state&) = default;
};

struct host_owned_instance_client_state_data {
    std::optional<instance::transport_section_state> transport_section_state;
    std::optional<instance::undo_state> undo_state;
    std::optional<std::string> current_preset_name;
    std::optional<std::string> current_track_name;
    std::optional<std::uint32_t> current_track_number;
    std::optional<std::string> status_message;
    // Beats per minute.
    std::optional<float> tempo;
    // The DAW-control plug-in that this instance belongs to.
    std::optional<std::string> dawcontrol_plugin_identifier;
    std::optional<float> master_volume;
    std::optional<std::string> active_keyswitch;
    bool fluxplay_enabled = false;
    bool browser_enabled = false;
    std::optional<instance::quantize_state> quantize_state;

    friend bool operator==(const host_owned_instance_client_state_data&,
                           const host_owned_instance_client_state_data&) = default;
};

struct device_owned_instance_client_state_data {
    instance_page page = instance_page::browser;
    bool has_keyglow_focus = false;

    friend bool operator==(const device_owned_instance_client_state_data&,
                           const device_owned_instance_client_state_data&) = default;
};

// With a registry the keys, the enumerations and the texts may also arrive as
// registry ids. Throws msgpack::type_error.
host_owned_instance_client_state_data convert_host_owned_instance_client_state_data(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry);

// A map of the 13 keys in declaration order, absent values as nil; the keys
// and the enumerations as registry ids where the registry has them, else as
// text.
void pack_host_owned_instance_client_state_data(codec::record_packer& packer,
                                                const msgpack_support::symbol_registry* registry,
                                                const host_owned_instance_client_state_data& state);

// A map of 2, "page" then "has_keyglow_focus"; the keys and the page name as
// registry ids where the registry has them, else as text.
void pack_device_owned_instance_client_state_data(codec::record_packer& packer,
                                                  const msgpack_support::symbol_registry* registry,
                                                  const device_owned_instance_client_state_data& state);

}  // namespace vq::odr::pmx::instance
