#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// The accessibility link with the agent: the status that the agent sets and
// the events that the device sends it for speech output.
namespace vq::odr::protocol {

// The argument of "accessibility_set_status".
struct accessibility_status {
    bool connected = false;

    friend bool operator==(const accessibility_status&, const accessibility_status&) = default;
};

// With a registry the key may also be its id.
accessibility_status convert_accessibility_status(const msgpack::object& object,
                                                  const msgpack_support::symbol_registry* registry);

enum class accessibility_command : std::uint8_t {
    unknown = 0,
    connect = 1,
    disconnect = 2,
    toggle_training_mode = 3,
    create_zone = 4,
    set_control_data = 5,
    set_control_state = 6,
    clear_control_data = 7,
    switch_layer = 8,
    trigger_speech = 9,
};

// On the wire in upper case: "NO_STATE", "OFF", "ON" ...
enum class accessibility_control_state : std::uint8_t {
    no_state = 0,
    off = 1,
    on = 2,
    disabled = 3,
    focused = 4,
    inactive = 5,
};

// The wire names; "unknown" for a value without one.
std::string_view accessibility_control_state_name(accessibility_control_state state);
std::string_view accessibility_command_name(accessibility_command command);

struct accessibility_zone_data {
    std::uint8_t zone_id = 0;
    std::string name;
    std::string description;
};

struct accessibility_control_data {
    std::uint8_t zone_id = 0;
    std::uint32_t control_id = 0;
    std::uint8_t layer = 0;
    std::uint8_t row = 0;
    std::uint8_t level = 0;
    std::string text;
};

struct accessibility_control_state_data {
    std::uint8_t zone_id = 0;
    std::uint32_t control_id = 0;
    std::uint8_t layer = 0;
    accessibility_control_state control_state = accessibility_control_state::no_state;
};

struct accessibility_layer_data {
    std::uint8_t layer = 0;
};

// The control that speech is about.
struct accessibility_control {
    std::uint8_t zone_id = 0;
    std::uint32_t control_id = 0;
};

// Payload kinds "no_data", "zone_data", "control_data", "control_state_data",
// "layer_data" and "control".
using accessibility_data = std::variant<std::monostate, accessibility_zone_data, accessibility_control_data,
                                        accessibility_control_state_data, accessibility_layer_data,
                                        accessibility_control>;

// The parameter of the notification "accessibility_event".
struct accessibility_event {
    accessibility_command command = accessibility_command::unknown;
    accessibility_data data;
};

// Appends the event as a map of 2, names and keys as symbols: registry ids
// where the registry has them, else text.
void pack_accessibility_event(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                              const accessibility_event& event);

}  // namespace vq::odr::protocol
