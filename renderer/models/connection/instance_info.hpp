#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <string>

namespace vq::odr {

enum class instance_type : std::uint8_t {
    standalone = 0,
    vst2 = 1,
    vst3 = 2,
    audio_unit = 3,
    aax = 4,
    unknown = 5,
};

// A host plug-in instance, announced by "client_instance_add" after its
// client's name.
struct instance_info {
    std::string name;
    std::string version;
    instance_type type = instance_type::standalone;

    friend bool operator==(const instance_info&, const instance_info&) = default;
};

// Text keys and names only, also when a registry is given.
instance_info convert_instance_info(const msgpack::object& object, const msgpack_support::symbol_registry* registry);
// As the host writes it: text keys and names.
void pack_instance_info(codec::record_packer& packer, const instance_info& info);

}  // namespace vq::odr
