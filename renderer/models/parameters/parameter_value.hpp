#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"
#include "models/identifiers/identifiers.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// The value of a plug-in parameter, in one of five kinds. The agent changes
// single values with "client_instance_parameter_page_model_update_parameter_value"
// (client, parameter id, value); the same records are the values inside a
// page's parameter map.
namespace vq::odr::models {

// A value as the host sends it, with the text to show for it.
struct continuous_parameter_value {
    float value = 0;
    std::string display_value;

    friend bool operator==(const continuous_parameter_value&, const continuous_parameter_value&) = default;
};

struct toggle_parameter_value {
    bool value = false;
    // Absent when the host gave no text.
    std::optional<std::string> display_value;

    friend bool operator==(const toggle_parameter_value&, const toggle_parameter_value&) = default;
};

// The position of the chosen step.
struct discrete_parameter_value {
    std::uint32_t index = 0;
    std::optional<std::string> display_value;

    friend bool operator==(const discrete_parameter_value&, const discrete_parameter_value&) = default;
};

// Drawn around a centre.
struct continuous_bipolar_parameter_value {
    float value = 0;
    std::string display_value;

    friend bool operator==(const continuous_bipolar_parameter_value&,
                           const continuous_bipolar_parameter_value&) = default;
};

struct discrete_bipolar_parameter_value {
    std::uint32_t index = 0;
    std::optional<std::string> display_value;

    friend bool operator==(const discrete_bipolar_parameter_value&, const discrete_bipolar_parameter_value&) = default;
};

// The alternative's index is the kind's number; on the wire a map of one
// entry from the kind's name ("continuous_parameter", "toggle_parameter",
// "discrete_parameter", "continuous_bipolar_parameter",
// "discrete_bipolar_parameter") to the kind's record.
using parameter_value = std::variant<continuous_parameter_value, toggle_parameter_value, discrete_parameter_value,
                                     continuous_bipolar_parameter_value, discrete_bipolar_parameter_value>;

// With a registry the kind name and the keys may also be registry ids.
parameter_value convert_parameter_value(const msgpack::object& object, const msgpack_support::symbol_registry* registry);

// A positive integer that fits 32 bits.
parameter_id convert_parameter_id(const msgpack::object& object, const msgpack_support::symbol_registry* registry);

// The kind's name (its id when registered), then a map of its two fields.
void write_parameter_value(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                           const parameter_value& value);

}  // namespace vq::odr::models
