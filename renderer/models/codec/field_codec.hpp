#pragma once

#include "base/msgpack_support/decoding_scope.hpp"
#include "base/msgpack_support/msgpack_adaptors.hpp"
#include "base/msgpack_support/registered_symbol.hpp"
#include "models/codec/float_forms.hpp"
#include "models/codec/host_symbol.hpp"
#include "models/codec/name_table.hpp"
#include "models/codec/record_packer.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/container/static_vector.hpp>
#include <boost/static_string/static_string.hpp>
#include <boost/uuid/uuid.hpp>
#include <msgpack.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

// How each kind of field is read from one msgpack value and written as one.
// field_codec<T> has
//   static void read(const msgpack::object&, const symbol_registry*, T&);
//   static void write(record_packer&, const symbol_registry*, const T&);
// A value of a kind that T does not accept throws msgpack::type_error. The
// registry is null where names travel as text only; then ids are refused and
// names are written as text. Integers are written in their shortest form.
namespace vq::odr::codec {

template <typename T>
struct field_codec;

template <typename T>
void read_field(const msgpack::object& object, const symbol_registry* registry, T& field)
{
    field_codec<T>::read(object, registry, field);
}

template <typename T>
void write_field(record_packer& packer, const symbol_registry* registry, const T& field)
{
    field_codec<T>::write(packer, registry, field);
}

// The wire names of the alternatives of variant V, in index order,
// specialised like enum_names.
template <typename V>
struct alternative_names;

namespace detail {

inline void pack_text(record_packer& packer, std::string_view text)
{
    packer.pack_str(static_cast<std::uint32_t>(text.size()));
    packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

inline std::span<const msgpack::object> array_elements(const msgpack::object& object)
{
    if (object.type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    return {object.via.array.ptr, object.via.array.size};
}

}  // namespace detail

// Booleans only; integers are refused.
template <>
struct field_codec<bool> {
    static void read(const msgpack::object& object, const symbol_registry*, bool& field) { object.convert(field); }
    static void write(record_packer& packer, const symbol_registry*, bool field) { packer.pack(field); }
};

// Integers inside the type's range; msgpack's conversion refuses the rest
// rather than keeping its low bits.
template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
struct field_codec<T> {
    static void read(const msgpack::object& object, const symbol_registry*, T& field) { object.convert(field); }
    static void write(record_packer& packer, const symbol_registry*, T field) { packer.pack(field); }
};

// Floats of either width and integers; float fields are written as float 32,
// double fields as float 64, also when they hold a whole number.
template <std::floating_point T>
struct field_codec<T> {
    static void read(const msgpack::object& object, const symbol_registry*, T& field) { object.convert(field); }
    static void write(record_packer& packer, const symbol_registry*, T field)
    {
        if constexpr (sizeof(T) == sizeof(float)) {
            pack_float32(packer, field);
        } else {
            pack_float64(packer, static_cast<double>(field));
        }
    }
};

// STR or BIN; with a registry also an id, which gives its name's text.
template <>
struct field_codec<std::string> {
    static void read(const msgpack::object& object, const symbol_registry* registry, std::string& field)
    {
        field = msgpack_support::convert_registered_string(object, registry);
        msgpack_support::charge_decoding(field.size());
    }
    static void write(record_packer& packer, const symbol_registry*, const std::string& field)
    {
        detail::pack_text(packer, field);
    }
};

// As std::string, as a view into the message (or into the symbol table for an
// id): valid only while the message is handled.
template <>
struct field_codec<std::string_view> {
    static void read(const msgpack::object& object, const symbol_registry* registry, std::string_view& field)
    {
        field = msgpack_support::convert_registered_symbol_text(object, registry);
    }
    static void write(record_packer& packer, const symbol_registry*, std::string_view field)
    {
        detail::pack_text(packer, field);
    }
};

// STR or BIN interned within the host's budget; with a registry also an id.
template <>
struct field_codec<symbol> {
    static void read(const msgpack::object& object, const symbol_registry* registry, symbol& field)
    {
        field = convert_host_symbol(object, registry);
    }
    static void write(record_packer& packer, const symbol_registry* registry, symbol field)
    {
        msgpack_support::pack_registered_symbol(packer, registry, field);
    }
};

template <named_enum E>
struct field_codec<E> {
    static void read(const msgpack::object& object, const symbol_registry* registry, E& field)
    {
        field = enum_from_symbol<E>(object, registry);
    }
    static void write(record_packer& packer, const symbol_registry* registry, E field)
    {
        pack_enum_symbol(packer, registry, field);
    }
};

// A STR of at most N bytes; never a registry id.
template <std::size_t N>
struct field_codec<boost::static_strings::static_string<N>> {
    using text = boost::static_strings::static_string<N>;
    static void read(const msgpack::object& object, const symbol_registry*, text& field)
    {
        if (object.type != msgpack::type::STR || object.via.str.size > N) {
            throw msgpack::type_error();
        }
        field.assign(object.via.str.ptr, object.via.str.size);
    }
    static void write(record_packer& packer, const symbol_registry*, const text& field)
    {
        detail::pack_text(packer, std::string_view(field.data(), field.size()));
    }
};

// BIN of 16 bytes or the STR text form; written as BIN.
template <>
struct field_codec<boost::uuids::uuid> {
    static void read(const msgpack::object& object, const symbol_registry*, boost::uuids::uuid& field)
    {
        object.convert(field);
    }
    static void write(record_packer& packer, const symbol_registry*, const boost::uuids::uuid& field)
    {
        packer.pack_bin(static_cast<std::uint32_t>(field.size()));
        packer.pack_bin_body(reinterpret_cast<const char*>(field.data), static_cast<std::uint32_t>(field.size()));
    }
};

// A block of bytes that the device sends as BIN (a digest, for example); read
// back only as a BIN of exactly N bytes.
template <std::size_t N>
struct field_codec<std::array<std::byte, N>> {
    static void read(const msgpack::object& object, const symbol_registry*, std::array<std::byte, N>& field)
    {
        if (object.type != msgpack::type::BIN || object.via.bin.size != N) {
            throw msgpack::type_error();
        }
        std::memcpy(field.data(), object.via.bin.ptr, N);
    }
    static void write(record_packer& packer, const symbol_registry*, const std::array<std::byte, N>& field)
    {
        packer.pack_bin(static_cast<std::uint32_t>(N));
        packer.pack_bin_body(reinterpret_cast<const char*>(field.data()), static_cast<std::uint32_t>(N));
    }
};

// Nil for an absent value.
template <typename T>
struct field_codec<std::optional<T>> {
    static void read(const msgpack::object& object, const symbol_registry* registry, std::optional<T>& field)
    {
        if (object.type == msgpack::type::NIL) {
            field.reset();
            return;
        }
        T value{};
        read_field(object, registry, value);
        field = std::move(value);
    }
    static void write(record_packer& packer, const symbol_registry* registry, const std::optional<T>& field)
    {
        if (field) {
            write_field(packer, registry, *field);
        } else {
            packer.pack_nil();
        }
    }
};

// Nil only: the alternative of a variant that carries no data.
template <>
struct field_codec<std::monostate> {
    static void read(const msgpack::object& object, const symbol_registry*, std::monostate&)
    {
        if (object.type != msgpack::type::NIL) {
            throw msgpack::type_error();
        }
    }
    static void write(record_packer& packer, const symbol_registry*, std::monostate) { packer.pack_nil(); }
};

namespace detail {

// Lists: an array, every element as T. Elements are read one by one, so a
// count from the host reserves nothing; a fixed-capacity list refuses more
// elements than it holds before reading any. The elements are charged to the
// message's decoding budget before any is read.
template <typename List, bool FixedCapacity = false>
struct list_codec {
    static void read(const msgpack::object& object, const symbol_registry* registry, List& field)
    {
        const auto elements = array_elements(object);
        if constexpr (FixedCapacity) {
            if (elements.size() > List::static_capacity) {
                throw msgpack::type_error();
            }
        }
        msgpack_support::charge_decoding(elements.size() * sizeof(typename List::value_type));
        List result;
        for (const msgpack::object& element : elements) {
            typename List::value_type value{};
            read_field(element, registry, value);
            result.push_back(std::move(value));
        }
        field = std::move(result);
    }
    static void write(record_packer& packer, const symbol_registry* registry, const List& field)
    {
        packer.pack_array(static_cast<std::uint32_t>(field.size()));
        for (const auto& element : field) {
            write_field(packer, registry, element);
        }
    }
};

// Pairs and tuples: an array of exactly their length.
template <typename Tuple>
struct tuple_codec {
    static constexpr std::size_t size = std::tuple_size_v<Tuple>;

    static void read(const msgpack::object& object, const symbol_registry* registry, Tuple& field)
    {
        const auto elements = array_elements(object);
        if (elements.size() != size) {
            throw msgpack::type_error();
        }
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (read_field(elements[I], registry, std::get<I>(field)), ...);
        }(std::make_index_sequence<size>());
    }
    static void write(record_packer& packer, const symbol_registry* registry, const Tuple& field)
    {
        packer.pack_array(static_cast<std::uint32_t>(size));
        std::apply([&](const auto&... element) { (write_field(packer, registry, element), ...); }, field);
    }
};

}  // namespace detail

template <typename T, typename Allocator>
struct field_codec<std::vector<T, Allocator>> : detail::list_codec<std::vector<T, Allocator>> {};

template <typename T, std::size_t N, typename Options>
struct field_codec<boost::container::static_vector<T, N, Options>>
    : detail::list_codec<boost::container::static_vector<T, N, Options>, true> {};

template <typename T, std::size_t N, typename Allocator, typename Options>
struct field_codec<boost::container::small_vector<T, N, Allocator, Options>>
    : detail::list_codec<boost::container::small_vector<T, N, Allocator, Options>> {};

template <typename A, typename B>
struct field_codec<std::pair<A, B>> : detail::tuple_codec<std::pair<A, B>> {};

template <typename... T>
struct field_codec<std::tuple<T...>> : detail::tuple_codec<std::tuple<T...>> {};

// Fixed-size arrays: with a registry exactly N elements; without one up to N,
// the missing trailing elements keeping their values. More than N is refused.
template <typename T, std::size_t N>
    requires(!std::same_as<T, std::byte>)
struct field_codec<std::array<T, N>> {
    static void read(const msgpack::object& object, const symbol_registry* registry, std::array<T, N>& field)
    {
        const auto elements = detail::array_elements(object);
        if (elements.size() > N || (registry != nullptr && elements.size() != N)) {
            throw msgpack::type_error();
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            read_field(elements[i], registry, field[i]);
        }
    }
    static void write(record_packer& packer, const symbol_registry* registry, const std::array<T, N>& field)
    {
        packer.pack_array(static_cast<std::uint32_t>(N));
        for (const T& element : field) {
            write_field(packer, registry, element);
        }
    }
};

// A map of exactly one entry from the alternative's name (with a registry
// also its id) to the alternative's value.
template <typename... Alternatives>
    requires requires { alternative_names<std::variant<Alternatives...>>::names; }
struct field_codec<std::variant<Alternatives...>> {
    using variant = std::variant<Alternatives...>;
    using names = alternative_names<variant>;
    static_assert(names::names.size() == sizeof...(Alternatives), "one name for each alternative");

    static void read(const msgpack::object& object, const symbol_registry* registry, variant& field)
    {
        if (object.type != msgpack::type::MAP || object.via.map.size != 1) {
            throw msgpack::type_error();
        }
        const msgpack::object_kv& entry = object.via.map.ptr[0];
        const std::size_t index = detail::position_from_symbol<names>(entry.key, registry);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            static_cast<void>(
                ((I == index ? (read_field(entry.val, registry, field.template emplace<I>()), true) : false) || ...));
        }(std::index_sequence_for<Alternatives...>());
    }
    static void write(record_packer& packer, const symbol_registry* registry, const variant& field)
    {
        packer.pack_map(1);
        detail::pack_name<names>(packer, registry, field.index());
        std::visit([&](const auto& alternative) { write_field(packer, registry, alternative); }, field);
    }
};

}  // namespace vq::odr::codec
