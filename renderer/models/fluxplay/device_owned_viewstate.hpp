#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <cstdint>

// What the Fluxplay page of a host instance shows on the device: which
// engine's settings are in front and which parameter page. The agent sets it
// with "client_instance_fluxplay_set_device_owned_viewstate"; the device
// reports changes in a "plugin_action".
namespace vq::odr::models {

enum class fluxplay_focus_engine : std::uint8_t {
    arpeggiator = 0,
    scale = 1,
};

struct fluxplay_device_owned_viewstate {
    fluxplay_focus_engine focus = fluxplay_focus_engine::arpeggiator;
    std::uint8_t page = 0;
    friend bool operator==(const fluxplay_device_owned_viewstate&, const fluxplay_device_owned_viewstate&) = default;
};

// With a registry the keys and the focus may also arrive as registry ids.
// Throws msgpack::type_error.
fluxplay_device_owned_viewstate convert_fluxplay_device_owned_viewstate(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry);

// A map of 2, "focus" then "page"; keys and the focus as registry ids where
// the registry has them, else as text.
void pack_fluxplay_device_owned_viewstate(codec::record_packer& packer,
                                          const msgpack_support::symbol_registry* registry,
                                          const fluxplay_device_owned_viewstate& viewstate);

}  // namespace vq::odr::models
