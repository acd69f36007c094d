#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "vqcore/symbol.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// Names that travel either as text or, once the handshake has filled the
// registry, as their 16-bit registry id. The registry pointer may be null:
// then only text is accepted and written. Every type mismatch throws
// msgpack::type_error.
namespace vq::msgpack_support {

// An integer (with a registry) is a registered id; STR or BIN is interned.
// Interning text while the registry is filled logs a warning, since the
// agent should have sent the id.
symbol convert_registered_symbol(const msgpack::object& object, const symbol_registry* registry);

// The name's text without interning it: a view into the symbol table for an
// id, a view of the object's own bytes for STR or BIN.
std::string_view convert_registered_symbol_text(const msgpack::object& object,
                                                const symbol_registry* registry);

// As convert_registered_symbol_text, copied into a string.
std::string convert_registered_string(const msgpack::object& object, const symbol_registry* registry);

// Writes `name` as its registry id when it has one, else as a msgpack string,
// both in their shortest form.
template <typename Stream>
void pack_registered_symbol(msgpack::packer<Stream>& packer, const symbol_registry* registry,
                            symbol name)
{
    if (registry != nullptr) {
        if (const std::uint16_t id = registry->id_of(name); id != symbol_registry::no_id) {
            packer.pack_uint16(id);
            return;
        }
    }
    const std::string_view text = name.view();
    packer.pack_str(static_cast<std::uint32_t>(text.size()));
    packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

}  // namespace vq::msgpack_support
