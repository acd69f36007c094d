#pragma once

#include <cstdint>

namespace VQ::Kestrel2 {

// A four-character code: the first character is the most significant byte
// (fourCC("FUsr") == 0x46557372).
constexpr std::uint32_t fourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

}  // namespace VQ::Kestrel2
