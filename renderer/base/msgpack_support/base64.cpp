/*
 * Turns bytes into base64 text in a single pass: whole groups of three bytes become four
 * characters, then a shorter tail is padded with "=".
 */
#include "base/msgpack_support/base64.hpp"

#include <cstdint>

namespace vq::msgpack_support {

std::string base64_encode(const char* data, std::size_t size)
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Unsigned, since a negative char would spread its sign bits over the group.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);

    std::string text;
    text.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += alphabet[group >> 6 & 63];
        text += alphabet[group & 63];
    }
    if (const std::size_t rest = size - i; rest != 0) {
        // Absent low bytes count as zero: the single byte 0x4D gives 0x4D0000, whose top 6-bit
        // values 19 and 16 yield "TQ==".
        const std::uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += rest == 2 ? alphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

}  // namespace vq::msgpack_support
