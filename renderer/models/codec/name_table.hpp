#pragma once

#include "base/msgpack_support/registered_symbol.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "vqcore/symbol.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

// The names that stand on the wire for enumeration values, for the
// alternatives of a variant and for the keys of a record. A name list is a
// type with a constant array `names` whose position i holds the name of value
// i. Text is looked up by binary search over the names sorted by their bytes;
// an id from the registry is looked up by the identity of its symbol, in a
// table built once on first use. Nothing is allocated per lookup.
namespace vq::odr::codec {

using msgpack_support::symbol_registry;

template <std::size_t N>
using name_list = std::array<std::string_view, N>;

// The wire names of enumeration E, specialised next to E's codec:
//   template <> struct enum_names<level> {
//       static constexpr name_list<2> names{"info", "error"};
//   };
// E's values are 0 to N-1 in the order of the names.
template <typename E>
struct enum_names;

template <typename E>
concept named_enum = std::is_enum_v<E> && requires { enum_names<E>::names; };

namespace detail {

template <typename Names>
struct name_table {
    static constexpr auto& names = Names::names;
    static constexpr std::size_t size = names.size();

    // Positions in the byte order of their names; a name comes before a
    // longer one that starts with it.
    static constexpr std::array<std::size_t, size> by_name = [] {
        std::array<std::size_t, size> order{};
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) { return names[a] < names[b]; });
        return order;
    }();

    static std::optional<std::size_t> find(std::string_view text) noexcept
    {
        const auto* found =
            std::lower_bound(by_name.begin(), by_name.end(), text,
                             [](std::size_t position, std::string_view t) { return names[position] < t; });
        if (found == by_name.end() || names[*found] != text) {
            return std::nullopt;
        }
        return *found;
    }

    // The names' symbols by position, interned from the constant texts.
    static const std::array<symbol, size>& symbols()
    {
        static const std::array<symbol, size> table = [] {
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                return std::array<symbol, size>{symbol::from_static_string(names[I].data(), names[I].size())...};
            }(std::make_index_sequence<size>());
        }();
        return table;
    }

    static std::optional<std::size_t> find(symbol name)
    {
        using entry = std::pair<symbol, std::size_t>;
        static const std::array<entry, size> by_identity = [] {
            std::array<entry, size> table;
            for (std::size_t position = 0; position < size; ++position) {
                table[position] = {symbols()[position], position};
            }
            std::sort(table.begin(), table.end());
            return table;
        }();
        const auto* found = std::lower_bound(by_identity.begin(), by_identity.end(), name,
                                             [](const entry& e, symbol s) { return e.first < s; });
        if (found == by_identity.end() || found->first != name) {
            return std::nullopt;
        }
        return found->second;
    }
};

// The position of the name that a STR holds; anything else throws.
template <typename Names>
std::size_t position_from_name(const msgpack::object& object)
{
    if (object.type != msgpack::type::STR) {
        throw msgpack::type_error();
    }
    if (const auto position = name_table<Names>::find(std::string_view(object.via.str.ptr, object.via.str.size))) {
        return *position;
    }
    throw msgpack::type_error();
}

// As position_from_name; with a registry an integer is also taken as the id
// of one of the names' symbols.
template <typename Names>
std::size_t position_from_symbol(const msgpack::object& object, const symbol_registry* registry)
{
    if (registry == nullptr || (object.type != msgpack::type::POSITIVE_INTEGER &&
                                object.type != msgpack::type::NEGATIVE_INTEGER)) {
        return position_from_name<Names>(object);
    }
    if (const auto position = name_table<Names>::find(msgpack_support::convert_registered_symbol(object, registry))) {
        return *position;
    }
    throw msgpack::type_error();
}

// The name at `position`: with a registry its id when registered, else its text.
template <typename Names>
void pack_name(record_packer& packer, const symbol_registry* registry, std::size_t position)
{
    if (position >= name_table<Names>::size) {
        throw std::out_of_range("pack_name: no name for this value");
    }
    if (registry != nullptr) {
        msgpack_support::pack_registered_symbol(packer, registry, name_table<Names>::symbols()[position]);
        return;
    }
    const std::string_view text = name_table<Names>::names[position];
    packer.pack_str(static_cast<std::uint32_t>(text.size()));
    packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

}  // namespace detail

// A STR holding exactly one of E's names; anything else throws msgpack::type_error.
template <named_enum E>
E enum_from_name(const msgpack::object& object)
{
    return static_cast<E>(detail::position_from_name<enum_names<E>>(object));
}

// As enum_from_name; with a registry also the registry id of a name's symbol.
// A text is never interned.
template <named_enum E>
E enum_from_symbol(const msgpack::object& object, const symbol_registry* registry)
{
    return static_cast<E>(detail::position_from_symbol<enum_names<E>>(object, registry));
}

// With a registry the value's symbol (its id when registered, else its text);
// without one its name as a STR. A value without a name throws std::out_of_range.
template <named_enum E>
void pack_enum_symbol(record_packer& packer, const symbol_registry* registry, E value)
{
    detail::pack_name<enum_names<E>>(packer, registry, static_cast<std::size_t>(value));
}

}  // namespace vq::odr::codec
