#pragma once

#include "base/msgpack_support/dictionary_elements.hpp"
#include "models/codec/field_codec.hpp"
#include "models/codec/name_table.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// Records on the wire: a msgpack map from the field names to the field
// values. A record kind describes itself once, in its codec's source file:
//
//   template <>
//   struct record_layout<notification_content> {
//       static constexpr std::tuple fields{
//           field{"level", &notification_content::level},
//           field{"title", &notification_content::title}};
//   };
//
// and read_record / write_record do the rest. Reading is strict about kinds
// and tolerant about keys: each map entry goes to the first field, in field
// order, whose key it names and that is still unfilled; a key that no field
// takes (unknown, or a repeat: the first occurrence wins) is logged at
// warning level and skipped; a field whose key is missing is logged at
// warning level and keeps its start value. A value of the wrong kind throws
// msgpack::type_error. Writing emits every field, in field order.
//
// A layout may also say
//   static constexpr key_form keys = key_form::text_only;
// for records whose keys, names and texts travel as text even when the
// connection has a registry (the registry is then ignored for the record and
// everything in it), and
//   static constexpr missing_key missing = missing_key::refuse;
// for records that need every key: the first missing one is logged at error
// level and the read throws msgpack::type_error, and
//   static void check(const notification_content& record);
// for records whose fields limit each other or need a narrower range than
// their types: it runs after every read of the record and throws
// msgpack::type_error for values the record must not hold.
namespace vq::odr::codec {

enum class key_form { text_or_id, text_only };
enum class missing_key { warn, refuse };

template <typename Record>
struct record_layout;

// One field of a record: its key and its member.
template <typename Member>
struct field {
    std::string_view key;
    Member member;
};
template <typename Member>
field(std::string_view, Member) -> field<Member>;

template <typename T>
concept described_record = requires { record_layout<T>::fields; };

namespace detail {

template <typename Record>
constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(record_layout<Record>::fields)>>;

// The record's keys as a name list, so that they share the name tables'
// symbols and writing.
template <typename Record>
struct record_keys {
    static constexpr name_list<field_count<Record>> names = []<std::size_t... I>(std::index_sequence<I...>) {
        return name_list<field_count<Record>>{std::get<I>(record_layout<Record>::fields).key...};
    }(std::make_index_sequence<field_count<Record>>());
};

template <typename Record>
constexpr bool text_only = [] {
    if constexpr (requires { record_layout<Record>::keys; }) {
        return record_layout<Record>::keys == key_form::text_only;
    }
    return false;
}();

template <typename Record>
constexpr bool refuses_missing_keys = [] {
    if constexpr (requires { record_layout<Record>::missing; }) {
        return record_layout<Record>::missing == missing_key::refuse;
    }
    return false;
}();

template <typename Record>
const symbol_registry* registry_for(const symbol_registry* registry) noexcept
{
    return text_only<Record> ? nullptr : registry;
}

template <typename Record, std::size_t I>
auto& member_of(Record& record)
{
    return record.*(std::get<I>(record_layout<Record>::fields).member);
}

template <typename Record, std::size_t I>
const auto& member_of(const Record& record)
{
    return record.*(std::get<I>(record_layout<Record>::fields).member);
}

// One field offered to the shared map reader.
template <typename T>
class field_element {
public:
    field_element(msgpack_support::dictionary_key key, T& field, const symbol_registry* registry,
                  bool warn_when_missing) noexcept
        : key_(key), field_(&field), registry_(registry), warn_when_missing_(warn_when_missing)
    {
    }

    bool match_entry(const msgpack::object& key, const msgpack::object& value)
    {
        if (matched_ || !key_.matches(key)) {
            return false;
        }
        read_field(value, registry_, *field_);
        matched_ = true;
        return true;
    }

    // Whether the shared reader stays silent about this field at the end; the
    // reader of a record that refuses missing keys checks matched() itself.
    bool found() const noexcept { return matched_ || !warn_when_missing_; }
    bool matched() const noexcept { return matched_; }
    const msgpack_support::dictionary_key& key() const noexcept { return key_; }

private:
    msgpack_support::dictionary_key key_;
    T* field_;
    const symbol_registry* registry_;
    bool warn_when_missing_;
    bool matched_ = false;
};

// Logs "match_dictionary_elements: expected key missing: {}" at error level
// and throws msgpack::type_error.
[[noreturn]] void refuse_missing_key(std::string_view key);

template <typename Record, std::size_t I>
msgpack_support::dictionary_key key_of(const symbol_registry* registry)
{
    using keys = name_table<record_keys<Record>>;
    if (registry == nullptr) {
        return msgpack_support::dictionary_key(keys::names[I]);
    }
    return msgpack_support::dictionary_key(keys::symbols()[I], registry);
}

template <typename Record, std::size_t... I>
std::bitset<sizeof...(I)> read_fields(const msgpack::object& object, const symbol_registry* registry,
                                      Record& record, std::index_sequence<I...>)
{
    constexpr bool warn = !refuses_missing_keys<Record>;
    std::tuple elements{field_element(key_of<Record, I>(registry), member_of<Record, I>(record), registry, warn)...};
    std::apply([&](auto&... element) { msgpack_support::match_dictionary_elements(object, element...); }, elements);
    if constexpr (!warn) {
        std::apply(
            [](const auto&... element) {
                static_cast<void>(
                    ((element.matched() || (refuse_missing_key(element.key().text()), false)) && ...));
            },
            elements);
    }
    std::bitset<sizeof...(I)> found;
    std::apply([&](const auto&... element) { ((found[I] = element.matched()), ...); }, elements);
    return found;
}

}  // namespace detail

// Which fields of Record a map held, by field position.
template <described_record Record>
using field_set = std::bitset<detail::field_count<Record>>;

// Fills `record` from the map `object`; fields whose keys are missing keep
// the values they had. Returns the fields that the map held.
template <described_record Record>
field_set<Record> read_record_into(const msgpack::object& object, const symbol_registry* registry, Record& record)
{
    const field_set<Record> found = detail::read_fields(object, detail::registry_for<Record>(registry), record,
                                                        std::make_index_sequence<detail::field_count<Record>>());
    if constexpr (requires { record_layout<Record>::check(record); }) {
        record_layout<Record>::check(record);
    }
    return found;
}

// Copies the fields in `fields` from `from` into `into`; the others stay.
template <described_record Record>
void assign_fields(Record& into, const Record& from, const field_set<Record>& fields)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((fields[I] ? static_cast<void>(detail::member_of<Record, I>(into) = detail::member_of<Record, I>(from))
                    : static_cast<void>(0)),
         ...);
    }(std::make_index_sequence<detail::field_count<Record>>());
}

// The record read from the map `object`, starting from a value-initialised one.
template <described_record Record>
Record read_record(const msgpack::object& object, const symbol_registry* registry)
{
    Record record{};
    read_record_into(object, registry, record);
    return record;
}

// Appends the record as a map of all its fields in field order; keys go as
// registry ids where the registry has them, else as text.
template <described_record Record>
void write_record(record_packer& packer, const symbol_registry* registry, const Record& record)
{
    const symbol_registry* used = detail::registry_for<Record>(registry);
    constexpr std::size_t count = detail::field_count<Record>;
    packer.pack_map(static_cast<std::uint32_t>(count));
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((detail::pack_name<detail::record_keys<Record>>(packer, used, I),
          write_field(packer, used, detail::member_of<Record, I>(record))),
         ...);
    }(std::make_index_sequence<count>());
}

// Nested records are fields like any other.
template <described_record Record>
struct field_codec<Record> {
    static void read(const msgpack::object& object, const symbol_registry* registry, Record& field)
    {
        read_record_into(object, registry, field);
    }
    static void write(record_packer& packer, const symbol_registry* registry, const Record& field)
    {
        write_record(packer, registry, field);
    }
};

}  // namespace vq::odr::codec
