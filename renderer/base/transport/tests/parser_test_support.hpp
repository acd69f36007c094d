/*
 * Builds frames for the parser tests and converts between strings and the byte pointers that
 * parsers take and deliver.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vq::odr::transport::testing {

// One frame: the little-endian length word and the payload.
inline std::string frame(const std::string& payload)
{
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        // Lowest byte first: a payload of 300 bytes gets the length word 2c 01 00 00.
        bytes.push_back(static_cast<char>((length >> shift) & 0xff));
    }
    return bytes + payload;
}

// The pointer borrows the string's storage, so the string must outlive its use.
inline const std::byte* bytes_of(const std::string& text)
{
    return reinterpret_cast<const std::byte*>(text.data());
}

inline std::string text_of(const std::byte* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vq::odr::transport::testing
