/*
 * Holds each literal as its finished msgpack encoding. Scalars are encoded on construction, and
 * array and map write a header and then append the encodings of their parts, which makes nesting
 * work without a tree. Nothing is decoded until unpacked is called.
 */
#include "models/testing/msgpack_literal.hpp"

#include "models/codec/float_forms.hpp"

namespace vq::odr::models::testing {

namespace {

// Runs the callback on a packer over a temporary buffer and copies the result, as the buffer ends
// with the call.
template <typename Pack>
bytes packed(Pack&& pack)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    pack(packer);
    const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data());
    return bytes(data, data + buffer.size());
}

}  // namespace

msgpack_literal::msgpack_literal(std::nullptr_t) : encoded_(packed([](auto& p) { p.pack_nil(); })) {}
msgpack_literal::msgpack_literal(bool value) : encoded_(packed([&](auto& p) { p.pack(value); })) {}
// Each integer type has its own constructor because a plain int would otherwise convert equally
// well to bool, long long or double, and the call would be ambiguous. The width of the C++ type
// does not reach the wire: 5, 5L and 5u give the same single byte.
msgpack_literal::msgpack_literal(int value) : msgpack_literal(static_cast<long long>(value)) {}
msgpack_literal::msgpack_literal(long value) : msgpack_literal(static_cast<long long>(value)) {}
msgpack_literal::msgpack_literal(long long value) : encoded_(packed([&](auto& p) { p.pack(value); })) {}
msgpack_literal::msgpack_literal(unsigned value) : msgpack_literal(static_cast<unsigned long long>(value)) {}
msgpack_literal::msgpack_literal(unsigned long value) : msgpack_literal(static_cast<unsigned long long>(value)) {}
msgpack_literal::msgpack_literal(unsigned long long value) : encoded_(packed([&](auto& p) { p.pack(value); })) {}
msgpack_literal::msgpack_literal(double value) : encoded_(packed([&](auto& p) { codec::pack_float64(p, value); })) {}
// Without this overload a quoted text would become a bool, since the built-in conversion from
// pointer to bool wins over the one to string_view.
msgpack_literal::msgpack_literal(const char* text) : msgpack_literal(std::string_view(text)) {}
msgpack_literal::msgpack_literal(std::string_view text)
    : encoded_(packed([&](auto& p) {
          // The length goes out before the body and must match it; a string_view may contain zero
          // bytes, which are kept.
          p.pack_str(static_cast<std::uint32_t>(text.size()));
          p.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
      }))
{
}

msgpack_literal msgpack_literal::raw(bytes encoded)
{
    // The private default constructor leaves no bytes at all, which is not a msgpack value, so
    // whoever uses it must fill encoded_ before returning. Here the bytes are taken unchecked, and
    // malformed ones show only when they are unpacked.
    msgpack_literal literal;
    literal.encoded_ = std::move(encoded);
    return literal;
}

msgpack::object_handle msgpack_literal::unpacked() const
{
    return msgpack::unpack(reinterpret_cast<const char*>(encoded_.data()), encoded_.size());
}

msgpack_literal bin(std::string_view bytes)
{
    msgpack_literal literal;
    literal.encoded_ = packed([&](auto& p) {
        p.pack_bin(static_cast<std::uint32_t>(bytes.size()));
        p.pack_bin_body(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    });
    return literal;
}

msgpack_literal float32(float value)
{
    msgpack_literal literal;
    literal.encoded_ = packed([&](auto& p) { codec::pack_float32(p, value); });
    return literal;
}

msgpack_literal array(std::initializer_list<msgpack_literal> elements)
{
    msgpack_literal literal;
    // The header holds just the count, and the elements follow without separators: array({1,
    // nullptr}) is one header byte, one byte for 1 and one for nil.
    literal.encoded_ = packed([&](auto& p) { p.pack_array(static_cast<std::uint32_t>(elements.size())); });
    for (const msgpack_literal& element : elements) {
        literal.encoded_.insert(literal.encoded_.end(), element.encoded_.begin(), element.encoded_.end());
    }
    return literal;
}

msgpack_literal map(std::initializer_list<std::pair<msgpack_literal, msgpack_literal>> entries)
{
    msgpack_literal literal;
    // The count is of pairs, not of keys plus values: map({{"a", 1}}) announces 1 and then appends
    // two encodings. Keys are not compared, so a repeated key stays in the bytes.
    literal.encoded_ = packed([&](auto& p) { p.pack_map(static_cast<std::uint32_t>(entries.size())); });
    for (const auto& [key, value] : entries) {
        literal.encoded_.insert(literal.encoded_.end(), key.encoded_.begin(), key.encoded_.end());
        literal.encoded_.insert(literal.encoded_.end(), value.encoded_.begin(), value.encoded_.end());
    }
    return literal;
}

}  // namespace vq::odr::models::testing
