#include "models/connection/data_tracking.hpp"

#include "models/codec/record_codec.hpp"

#include <span>
#include <utility>

namespace vq::odr::codec {

// Values are written only: the device sends them.
template <>
struct field_codec<protocol::property_value> {
    static void write(record_packer& packer, const symbol_registry*, const protocol::property_value& field)
    {
        protocol::pack_property_value(packer, field);
    }
};

template <>
struct field_codec<protocol::property_map> {
    static void write(record_packer& packer, const symbol_registry*, const protocol::property_map& field)
    {
        packer.pack_map(static_cast<std::uint32_t>(field.size()));
        for (const auto& [key, value] : field) {
            detail::pack_text(packer, key);
            protocol::pack_property_value(packer, value);
        }
    }
};

template <>
struct record_layout<protocol::data_tracking_event> {
    using record = protocol::data_tracking_event;
    static constexpr std::tuple fields{
        field{"name", &record::name},
        field{"value", &record::value},
        field{"extra_values", &record::extra_values},
    };
};

}  // namespace vq::odr::codec

namespace vq::odr::protocol {

namespace {

struct value_packer {
    codec::record_packer& packer;

    void operator()(std::monostate) const { packer.pack_nil(); }
    void operator()(std::int64_t value) const { packer.pack_int64(value); }
    void operator()(std::uint64_t value) const { packer.pack_uint64(value); }
    void operator()(double value) const { codec::pack_float64(packer, value); }
    void operator()(const std::string& value) const { codec::detail::pack_text(packer, value); }
    void operator()(const property_array& values) const
    {
        packer.pack_array(static_cast<std::uint32_t>(values.size()));
        for (const property_value& value : values) {
            pack_property_value(packer, value);
        }
    }
    void operator()(const property_map& values) const { codec::write_field(packer, nullptr, values); }
};


property_value read_value(const msgpack::object& object, std::size_t depth)
{
    switch (object.type) {
    case msgpack::type::NIL:
        return {};
    case msgpack::type::POSITIVE_INTEGER:
        // One above the signed range is refused rather than read as negative.
        return {object.as<std::int64_t>()};
    case msgpack::type::NEGATIVE_INTEGER:
        return {object.via.i64};
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return {object.via.f64};
    case msgpack::type::STR:
        return {std::string(object.via.str.ptr, object.via.str.size)};
    default:
        break;
    }
    if (depth == max_property_value_depth) {
        throw msgpack::type_error();
    }
    if (object.type == msgpack::type::ARRAY) {
        property_array values;
        for (const msgpack::object& element : std::span(object.via.array.ptr, object.via.array.size)) {
            values.push_back(read_value(element, depth + 1));
        }
        return {std::move(values)};
    }
    if (object.type == msgpack::type::MAP) {
        property_map values;
        for (const msgpack::object_kv& entry : std::span(object.via.map.ptr, object.via.map.size)) {
            if (entry.key.type != msgpack::type::STR && entry.key.type != msgpack::type::BIN) {
                throw msgpack::type_error();
            }
            values.insert_or_assign(entry.key.as<std::string>(), read_value(entry.val, depth + 1));
        }
        return {std::move(values)};
    }
    throw msgpack::type_error();
}

}  // namespace

void convert_property_value(const msgpack::object& object, property_value& value)
{
    value = read_value(object, 0);
}

void pack_property_value(codec::record_packer& packer, const property_value& value)
{
    std::visit(value_packer{packer}, value.value);
}

void pack_data_tracking_event(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                              const data_tracking_event& event)
{
    codec::write_record(packer, registry, event);
}

}  // namespace vq::odr::protocol
