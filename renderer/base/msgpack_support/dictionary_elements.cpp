/*
 * Decides whether a map key names an expected element, and sends key warnings to the thread's open
 * scope, or straight to the log when there is none.
 */
#include "base/msgpack_support/dictionary_elements.hpp"

#include "base/msgpack_support/decoding_scope.hpp"
#include "base/msgpack_support/printable_object.hpp"

#include <spdlog/spdlog.h>

namespace vq::msgpack_support {

bool msgpack_key_equals(const msgpack::object& object, std::string_view text) noexcept
{
    // Compared by length and bytes, so the key needs no terminator; a BIN key never matches.
    return object.type == msgpack::type::STR &&
           std::string_view(object.via.str.ptr, object.via.str.size) == text;
}

bool dictionary_key::matches(const msgpack::object& key) const noexcept
{
    if (msgpack_key_equals(key, text_)) {
        return true;
    }
    if (registry_ == nullptr || key.type != msgpack::type::POSITIVE_INTEGER || key.via.u64 == symbol_registry::no_id) {
        return false;
    }
    // Ids travel in 16 bits; a wider key names the id of its low 16 bits.
    const auto id = static_cast<std::uint16_t>(key.via.u64 & 0xFFFFU);
    // A registry is only set together with symbol_, so this compares with a real symbol. The size
    // check keeps an id beyond the registry from being looked up. A key of 65541 is tested as id
    // 5.
    return id < registry_->size() && registry_->symbol_of(id) == symbol_;
}

namespace detail {

void log_unexpected_key(const void* record_kind, const msgpack::object& key)
{
    if (auto* scope = decoding_scope::current()) {
        scope->unexpected_key(record_kind, key);
        return;
    }
    spdlog::warn("match_dictionary_elements: unexpected key found: {}", printable_object(key));
}

void log_missing_key(const void* record_kind, std::string_view key)
{
    if (auto* scope = decoding_scope::current()) {
        scope->missing_key(record_kind, key);
        return;
    }
    spdlog::warn("match_dictionary_elements: expected key missing: {}", key);
}

}  // namespace detail

}  // namespace vq::msgpack_support
