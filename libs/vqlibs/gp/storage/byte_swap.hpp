/*
 * Reverses the byte order of 16-bit and 32-bit values, so 0x11223344 becomes 0x44332211.
 */
#pragma once

#include <cstdint>

namespace VQ::GP {

inline uint16_t swapBytes(uint16_t value)
{
    return __builtin_bswap16(value);
}

inline uint32_t swapBytes(uint32_t value)
{
    return __builtin_bswap32(value);
}

}  // namespace VQ::GP
