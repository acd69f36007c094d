#pragma once

#include <msgpack.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Msgpack values written as C++ literals, so that a test states its input
// the way the host would send it:
//   map({{"level", "info"}, {"title", bin("x")}, {"url", nullptr}, {0xFFFF, -1}})
// Integers take their shortest form, a double is a float 64 (float32() gives a
// float 32), text is a STR, nullptr is nil.
namespace vq::odr::models::testing {

using bytes = std::vector<std::uint8_t>;

class msgpack_literal {
public:
    msgpack_literal(std::nullptr_t);
    msgpack_literal(bool value);
    msgpack_literal(int value);
    msgpack_literal(long value);
    msgpack_literal(long long value);
    msgpack_literal(unsigned value);
    msgpack_literal(unsigned long value);
    msgpack_literal(unsigned long long value);
    msgpack_literal(double value);
    msgpack_literal(const char* text);
    msgpack_literal(std::string_view text);

    // The value exactly as these bytes encode it.
    static msgpack_literal raw(bytes encoded);

    const bytes& encoded() const noexcept { return encoded_; }
    // The value unpacked, as a reader receives it.
    msgpack::object_handle unpacked() const;

private:
    msgpack_literal() = default;
    friend msgpack_literal bin(std::string_view bytes);
    friend msgpack_literal float32(float value);
    friend msgpack_literal array(std::initializer_list<msgpack_literal> elements);
    friend msgpack_literal map(std::initializer_list<std::pair<msgpack_literal, msgpack_literal>> entries);

    bytes encoded_;
};

msgpack_literal bin(std::string_view bytes);
msgpack_literal float32(float value);
msgpack_literal array(std::initializer_list<msgpack_literal> elements);
// Entries in the order given; keys may repeat.
msgpack_literal map(std::initializer_list<std::pair<msgpack_literal, msgpack_literal>> entries);

}  // namespace vq::odr::models::testing
