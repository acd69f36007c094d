#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "base/semver/semver.hpp"
#include "models/codec/record_packer.hpp"

#include <chrono>
#include <string>
#include <string_view>

// The host's handshake record: a map of five entries with text keys.
namespace vq::odr::protocol::pmx {

// The protocol version that the host speaks, and the one it announces to
// force a version mismatch.
semver::version host_protocol_version();
semver::version mismatching_protocol_version();

// `time` rounded to the nearest second (a tie to the even second) as
// "%FT%T%z" in UTC, such as "2026-12-18T02:31:47+0000".
std::string format_utc_clock(std::chrono::system_clock::time_point time);

struct handshake_request {
    semver::version protocol_version;
    // The names, in id order, that the host's registry holds (may be null).
    const msgpack_support::symbol_registry* registry = nullptr;
    std::string_view agent_version;
    std::chrono::system_clock::time_point now;
    bool disable_heartbeat_validation = false;
};

// Appends the record: "host_protocol_version", "symbol_registry",
// "agent_version", "utc_clock", "disable_heartbeat_validation".
void pack_handshake_request(codec::record_packer& packer, const handshake_request& request);

}  // namespace vq::odr::protocol::pmx
