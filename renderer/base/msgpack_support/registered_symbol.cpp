/*
 * Resolves a name that arrives as a registry id or as text. With a registry, an integer object
 * goes through the id lookup; other objects, and integers without a registry, must pass as STR or
 * BIN or are refused. A view returned for text points into the object's own bytes, so it lasts no
 * longer than they do, while the string form makes a copy.
 */
#include "base/msgpack_support/registered_symbol.hpp"

#include <spdlog/spdlog.h>

namespace vq::msgpack_support {

namespace {

bool is_integer(const msgpack::object& object)
{
    return object.type == msgpack::type::POSITIVE_INTEGER ||
           object.type == msgpack::type::NEGATIVE_INTEGER;
}

// The symbol registered under the id that `object` holds (one lookup, so
// that a registry cleared meanwhile cannot hand out a stale entry).
symbol registered_symbol(const msgpack::object& object, const symbol_registry& registry)
{
    // The full 64-bit value is checked before the cast, so 65541 is refused and not narrowed to id
    // 5.
    if (object.type == msgpack::type::POSITIVE_INTEGER && object.via.u64 < symbol_registry::no_id) {
        // An id without an entry falls through to the type_error below.
        if (const auto found = registry.symbol_of(static_cast<std::uint16_t>(object.via.u64))) {
            return *found;
        }
    }
    throw msgpack::type_error();
}

// The bytes of a STR or BIN object.
std::string_view text_of(const msgpack::object& object)
{
    switch (object.type) {
    case msgpack::type::STR:
        return {object.via.str.ptr, object.via.str.size};
    case msgpack::type::BIN:
        return {object.via.bin.ptr, object.via.bin.size};
    default:
        throw msgpack::type_error();
    }
}

}  // namespace

symbol convert_registered_symbol(const msgpack::object& object, const symbol_registry* registry)
{
    if (registry != nullptr && is_integer(object)) {
        return registered_symbol(object, *registry);
    }
    const std::string_view text = text_of(object);
    // With an empty registry there is no id the sender could have used, so text passes without a
    // warning.
    if (registry != nullptr && !registry->empty()) {
        spdlog::warn(
            "vq::symbol created from string \"{}\". (for performance reasons please try to "
            "transfer it via integer encoding)",
            text);
    }
    return symbol(text);
}

std::string_view convert_registered_symbol_text(const msgpack::object& object,
                                                const symbol_registry* registry)
{
    if (registry != nullptr && is_integer(object)) {
        return registered_symbol(object, *registry).view();
    }
    return text_of(object);
}

std::string convert_registered_string(const msgpack::object& object, const symbol_registry* registry)
{
    return std::string(convert_registered_symbol_text(object, registry));
}

}  // namespace vq::msgpack_support
