#pragma once

#include "models/codec/record_packer.hpp"
#include "models/connection/device_property_value.hpp"
#include "vqcore/symbol.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Records that only the device's notifications carry.

namespace vq::odr::system {

// A minidump that the crash handler left, with what the agent needs to file it.
struct crashdump {
    std::map<std::string, std::string> metadata;
    std::string filename;
    std::vector<std::byte> minidump;

    friend bool operator==(const crashdump&, const crashdump&) = default;
};

// A map of 3 with text keys: "metadata" (text to text, in key order),
// "filename", then "minidump" as BIN.
void pack_crashdump(odr::codec::record_packer& packer, const crashdump& dump);

}  // namespace vq::odr::system

namespace vq::odr::protocol {

// A map in key order; the names always as text.
void pack_device_properties(codec::record_packer& packer, const device_properties& properties);

}  // namespace vq::odr::protocol
