#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "base/semver/semver.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The records that open a connection: the agent's handshake and the device's
// reply. Their keys always travel as text.
namespace vq::odr::protocol::pmx {

// The texts are views into the received message: valid only while it is
// handled; whoever keeps one copies it.
struct handshake {
    semver::version host_protocol_version;
    // The names that get registry ids, the id following the position.
    std::vector<std::string_view> symbol_registry;
    std::string_view agent_version;
    // The agent's time as "%Y-%m-%dT%H:%M:%S%z".
    std::string_view utc_clock;
    bool disable_heartbeat_validation = false;

    friend bool operator==(const handshake&, const handshake&) = default;
};

// The argument of "handshake". Every key is required: a missing one is logged
// at error level and throws msgpack::type_error. Keys are matched as text
// only, also when a registry is given. An invalid version text throws
// std::invalid_argument.
handshake convert_handshake(const msgpack::object& object, const msgpack_support::symbol_registry* registry);

// An asset that the device holds, known by its SHA-256 digest.
struct handshake_asset {
    std::uint64_t size = 0;
    std::array<std::byte, 32> checksum{};

    friend bool operator==(const handshake_asset&, const handshake_asset&) = default;
};

struct handshake_reply {
    semver::version device_protocol_version;
    // Bytes of asset storage the device offers.
    std::uint64_t total_asset_space = 0;
    std::vector<handshake_asset> assets;
    std::string_view os_version;
    std::string_view firmware_version;
    std::string_view renderer_version;
    std::string_view hw_model;

    friend bool operator==(const handshake_reply&, const handshake_reply&) = default;
};

// Appends the reply as a map of 7 with text keys.
void pack_handshake_reply(codec::record_packer& packer, const handshake_reply& reply);
// The argument of "handshake_reply", as the host reads it; the texts are
// views into `object`. Throws msgpack::type_error, and std::invalid_argument
// for an invalid version text.
handshake_reply convert_handshake_reply(const msgpack::object& object);

}  // namespace vq::odr::protocol::pmx
