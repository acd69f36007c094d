#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "base/rpc/message.hpp"
#include "models/codec/record_packer.hpp"

#include <boost/container/small_vector.hpp>
#include <msgpack.hpp>

#include <cstdint>
#include <utility>
#include <variant>

namespace vq::midi_support {

struct midi_note_nr_tag {};
// A MIDI note number as the host sends it, -128 to 127.
using midi_note_nr = msgpack_rpc::tagged_value<std::int8_t, midi_note_nr_tag>;

}  // namespace vq::midi_support

namespace vq::odr {

struct led_value_tag {};
// An LED byte: bits 7 to 2 a colour code, bits 1 and 0 for the key-glow
// engine.
using led_value = msgpack_rpc::tagged_value<std::uint8_t, led_value_tag>;

}  // namespace vq::odr

// Who lights the keys of a host instance: the device from its own state, or
// the host key by key. The host chooses with "client_instance_keyglow_set".
namespace vq::odr::pmx::keyglow {

// The device decides the key lights.
struct device_owned_keyglow {
    friend bool operator==(device_owned_keyglow, device_owned_keyglow) = default;
};

// The host lights the listed keys, in the order received; notes may repeat.
// Up to 128 keys need no heap memory.
using key_lights = boost::container::small_vector<std::pair<midi_support::midi_note_nr, led_value>, 128>;

// "keybed" or "client_midi_addressing" on the wire.
using keyglow_model_data = std::variant<device_owned_keyglow, key_lights>;

// A map of exactly one entry: "keybed" with nil, or "client_midi_addressing"
// with an array of [note, LED value] pairs; with a registry the name may also
// be a registry id. An LED value whose colour bits are no colour code is
// refused. Throws msgpack::type_error.
keyglow_model_data convert_keyglow_model(const msgpack::object& object,
                                         const msgpack_support::symbol_registry* registry);

// The same map; the name as a registry id where the registry has it.
void pack_keyglow_model(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                        const keyglow_model_data& model);

}  // namespace vq::odr::pmx::keyglow
