#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"
#include "models/identifiers/identifiers.hpp"
#include "models/parameters/parameter_styles.hpp"
#include "models/parameters/parameter_value.hpp"

#include <boost/container/flat_map.hpp>
#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <variant>

// The parameters of a host plug-in that the device shows on its encoders:
// each a value, a style and, for the discrete kinds, the number of values.
// Everything inside a parameter map travels as text, also after the
// handshake.
namespace vq::odr::models {

struct parameter_metadata {
    // Absent when the agent gives no count.
    std::optional<std::uint32_t> num_values;

    friend bool operator==(const parameter_metadata&, const parameter_metadata&) = default;
};

struct continuous_parameter {
    continuous_parameter_value parameter_value;
    continuous_parameter_style parameter_style;

    friend bool operator==(const continuous_parameter&, const continuous_parameter&) = default;
};

struct toggle_parameter {
    toggle_parameter_value parameter_value;
    toggle_parameter_style parameter_style;

    friend bool operator==(const toggle_parameter&, const toggle_parameter&) = default;
};

struct discrete_parameter {
    discrete_parameter_value parameter_value;
    discrete_parameter_style parameter_style;
    models::parameter_metadata parameter_metadata;

    friend bool operator==(const discrete_parameter&, const discrete_parameter&) = default;
};

struct continuous_bipolar_parameter {
    continuous_bipolar_parameter_value parameter_value;
    continuous_parameter_style parameter_style;

    friend bool operator==(const continuous_bipolar_parameter&, const continuous_bipolar_parameter&) = default;
};

struct discrete_bipolar_parameter {
    discrete_bipolar_parameter_value parameter_value;
    discrete_bipolar_parameter_style parameter_style;
    models::parameter_metadata parameter_metadata;

    friend bool operator==(const discrete_bipolar_parameter&, const discrete_bipolar_parameter&) = default;
};

// The kinds in the order of the value kinds: alternative i holds a value of
// alternative i of parameter_value.
using parameter_page_parameter = std::variant<continuous_parameter, toggle_parameter, discrete_parameter,
                                              continuous_bipolar_parameter, discrete_bipolar_parameter>;

// Sorted by ascending id, each id once.
using parameter_page_parameters = boost::container::flat_map<parameter_id, parameter_page_parameter>;

// A map from parameter id to a one-entry map of the kind's name and record.
// Of several entries with the same id the first one is kept. The registry is
// never used.
parameter_page_parameters convert_parameter_page_parameters(const msgpack::object& object,
                                                            const msgpack_support::symbol_registry* registry);

// In ascending id order, every key as text.
void write_parameter_page_parameters(codec::record_packer& packer, const parameter_page_parameters& parameters);

// Replaces the value of parameter `id`. An unknown id, or a value of another
// kind than the parameter's, is logged at warning level and changes nothing;
// returns whether the value was taken.
bool set_parameter_value(parameter_page_parameters& parameters, parameter_id id, const parameter_value& value);

}  // namespace vq::odr::models
