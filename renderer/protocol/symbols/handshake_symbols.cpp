/*
 * Replaces a parser's registered names: clears the registry, admits and adds each name in order,
 * then rebuilds the method ids from the result.
 */
#include "protocol/symbols/handshake_symbols.hpp"

#include "models/codec/host_symbol.hpp"

#include <stdexcept>

namespace vq::odr::protocol {

void register_handshake_symbols(msgpack_rpc::dispatcher& parser, std::span<const std::string_view> names)
{
    msgpack_support::symbol_registry* registry = parser.symbol_registry().get();
    if (registry == nullptr) {
        throw std::logic_error("register_handshake_symbols: the parser has no symbol registry");
    }
    registry->clear();
    try {
        for (const std::string_view name : names) {
            registry->add(codec::host_symbol_budget::process_wide().admit(name));
        }
    } catch (...) {
        registry->clear();
        // Without this the table would still map ids from the handshake before to methods.
        parser.rebuild_method_id_dispatch_table();
        throw;
    }
    parser.rebuild_method_id_dispatch_table();
}

}  // namespace vq::odr::protocol
