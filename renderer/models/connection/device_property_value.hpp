#pragma once

#include "models/codec/field_codec.hpp"
#include "models/codec/record_packer.hpp"
#include "vqcore/symbol.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace vq::odr::protocol {

// The value of a device property and of a Fluxplay engine change: nothing, a
// bool, a float, a signed 32-bit integer, a text or, for the properties the
// keyboard reports, an unsigned 32-bit integer.
struct device_property_value {
    std::variant<std::monostate, bool, float, std::int32_t, std::string, std::uint32_t> value;

    friend bool operator==(const device_property_value&, const device_property_value&) = default;
};

// The device's properties by name ("pedal_sustain_connected" ...).
using device_properties = std::map<vq::symbol, device_property_value>;

// Nothing as nil, a float as float 32, an integer in its shortest form (an
// unsigned form when not negative), a text as STR.
void pack_device_property_value(codec::record_packer& packer, const device_property_value& value);

}  // namespace vq::odr::protocol

namespace vq::odr::codec {

// Written only: the device sends these values.
template <>
struct field_codec<protocol::device_property_value> {
    static void write(record_packer& packer, const symbol_registry*, const protocol::device_property_value& field)
    {
        protocol::pack_device_property_value(packer, field);
    }
};

}  // namespace vq::odr::codec
