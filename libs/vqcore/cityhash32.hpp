#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vq {

// The 32-bit CityHash of `length` bytes at `data` (CityHash 1.1 algorithm;
// bytes are read little-endian, so the value is the same on every host).
std::uint32_t cityhash32(const char* data, std::size_t length) noexcept;

inline std::uint32_t cityhash32(std::string_view text) noexcept
{
    return cityhash32(text.data(), text.size());
}

}  // namespace vq
