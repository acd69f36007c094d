#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "vqcore/symbol.hpp"

#include <msgpack.hpp>

#include <optional>
#include <span>
#include <string_view>

// The strict reader of msgpack map records. A reader lists one element per
// expected key; each map entry is offered to the elements in that order and
// the first element that takes it fills its field. Unexpected and missing keys
// are logged and the read goes on; a value of the wrong type throws
// msgpack::type_error and ends the whole read.
namespace vq::msgpack_support {

// True when `object` is a STR with exactly the bytes of `text`.
bool msgpack_key_equals(const msgpack::object& object, std::string_view text) noexcept;

// The key of one element: a text, or a symbol that may also travel as its
// registry id when a registry is given.
class dictionary_key {
public:
    dictionary_key(std::string_view text) noexcept : text_(text) {}
    dictionary_key(const char* text) noexcept : text_(text) {}
    dictionary_key(symbol name, const symbol_registry* registry) noexcept
        : text_(name.view()), symbol_(name), registry_(registry)
    {
    }

    bool matches(const msgpack::object& key) const noexcept;
    std::string_view text() const noexcept { return text_; }

private:
    std::string_view text_;
    std::optional<symbol> symbol_;
    const symbol_registry* registry_ = nullptr;
};

// One expected key and the field it fills, converted with the msgpack
// adaptors of T (bool takes only BOOLEAN, std::string takes STR or BIN).
// Record codecs specialise it for fields that need more than an adaptor.
template <typename T>
class dictionary_element {
public:
    dictionary_element(dictionary_key key, T& field) noexcept : key_(key), field_(&field) {}

    // Takes the entry when this element is still unfilled and the key matches.
    bool match_entry(const msgpack::object& key, const msgpack::object& value)
    {
        if (found_ || !key_.matches(key)) {
            return false;
        }
        value.convert(*field_);
        found_ = true;
        return true;
    }

    bool found() const noexcept { return found_; }
    const dictionary_key& key() const noexcept { return key_; }

private:
    dictionary_key key_;
    T* field_;
    bool found_ = false;
};

namespace detail {
// Logged at once, or collected by the open decoding scope; `record_kind`
// tells records apart there.
void log_unexpected_key(const void* record_kind, const msgpack::object& key);
void log_missing_key(const void* record_kind, std::string_view key);
}  // namespace detail

// Fills the elements' fields from the map `object` (msgpack::type_error when
// it is not a map). A field whose key is missing keeps its value.
template <typename... Elements>
void match_dictionary_elements(const msgpack::object& object, Elements&&... elements)
{
    if (object.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    // A record kind's keys are texts of its own.
    const void* record_kind = nullptr;
    static_cast<void>(((record_kind = elements.key().text().data()), ...));
    const msgpack::object_map& map = object.via.map;
    for (const msgpack::object_kv& entry : std::span(map.ptr, map.size)) {
        if (!(elements.match_entry(entry.key, entry.val) || ...)) {
            detail::log_unexpected_key(record_kind, entry.key);
        }
    }
    ((elements.found() ? void() : detail::log_missing_key(record_kind, elements.key().text())), ...);
}

}  // namespace vq::msgpack_support
