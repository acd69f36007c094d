#pragma once

#include <msgpack.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>

// Floats always in their float forms. msgpack-c's own packer writes a float
// that holds a whole number as an integer (1.0f becomes 0x01), which is not
// the wire form of a float field.
namespace vq::odr::codec {

namespace detail {

template <typename Stream, typename Bits>
void pack_raw_float(msgpack::packer<Stream>& packer, unsigned char header, Bits bits)
{
    char bytes[1 + sizeof(Bits)];
    bytes[0] = static_cast<char>(header);
    for (std::size_t i = 0; i < sizeof(Bits); ++i) {
        bytes[1 + i] = static_cast<char>(bits >> (8 * (sizeof(Bits) - 1 - i)));
    }
    // The packer's raw append: header and value bytes as they stand.
    packer.pack_bin_body(bytes, sizeof bytes);
}

}  // namespace detail

// 0xCA and the four bytes of the IEEE value, most significant first.
template <typename Stream>
void pack_float32(msgpack::packer<Stream>& packer, float value)
{
    detail::pack_raw_float(packer, 0xCA, std::bit_cast<std::uint32_t>(value));
}

// 0xCB and the eight bytes of the IEEE value, most significant first.
template <typename Stream>
void pack_float64(msgpack::packer<Stream>& packer, double value)
{
    detail::pack_raw_float(packer, 0xCB, std::bit_cast<std::uint64_t>(value));
}

}  // namespace vq::odr::codec
