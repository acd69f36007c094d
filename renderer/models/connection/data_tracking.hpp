#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"

#include <boost/container/map.hpp>
#include <msgpack.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Usage data: the events that the device reports to the agent, each a name
// with a value and further named values.
namespace vq::odr::protocol {

struct property_value;

using property_array = std::vector<property_value>;
// Ordered by the keys' bytes, a shorter key before a longer one it starts.
using property_map = boost::container::map<std::string, property_value>;

// A value of one of seven kinds, in this index order: nothing, signed 64-bit,
// unsigned 64-bit, double, string, array, map.
struct property_value {
    std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::string, property_array, property_map> value;

    friend bool operator==(const property_value&, const property_value&) = default;
};

// The parameter of the notification "data_tracking_event".
struct data_tracking_event {
    std::string name;
    property_value value;
    property_map extra_values;

    friend bool operator==(const data_tracking_event&, const data_tracking_event&) = default;
};

// Nesting deeper than this is refused when reading.
inline constexpr std::size_t max_property_value_depth = 64;

// Reads `object` into `value`, as stored usage-data events are read back:
// nil, any integer as signed 64-bit (a larger positive one is refused), a
// float as double, STR, arrays, and maps whose keys are STR or BIN (a key that
// comes twice keeps the later value). Booleans, BIN values, extensions and
// nesting deeper than max_property_value_depth throw msgpack::type_error and
// leave `value` as it was.
void convert_property_value(const msgpack::object& object, property_value& value);

// Nothing as nil, integers in their shortest form (an unsigned value in an
// unsigned form), a double as float 64, strings as STR, arrays and maps (STR
// keys in key order) element by element.
void pack_property_value(codec::record_packer& packer, const property_value& value);

// Appends the event as a map of 3; the keys as symbols (registry ids where
// the registry has them, else text), the name as a STR.
void pack_data_tracking_event(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                              const data_tracking_event& event);

}  // namespace vq::odr::protocol
