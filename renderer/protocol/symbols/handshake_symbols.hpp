#pragma once

#include "base/rpc/dispatcher.hpp"

#include <span>
#include <string_view>

namespace vq::odr::protocol {

// Fills the registry of `parser` anew from the handshake's names, the first
// getting id 0, then rebuilds its method-id table. A name listed before keeps
// its first id (the registry logs it) and the names after it take ids one
// lower than their positions. The names become symbols within the process's
// budget for names from the host.
//
// More than the registry's 512 distinct names, or a name beyond the budget:
// the registry is left empty with a matching method-id table, and the error
// passes to the caller (the registry's allocation error, msgpack::type_error).
// Throws std::logic_error when the parser has no registry.
void register_handshake_symbols(msgpack_rpc::dispatcher& parser, std::span<const std::string_view> names);

}  // namespace vq::odr::protocol
