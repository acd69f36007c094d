#pragma once

#include <cstdint>

namespace VQ::Kestrel2 {

// Reads a number of the tools' command lines and data files: "0x" (lower-case
// x) and one to eight hexadecimal digits of either case, ended by the end of
// the text or a space (characters after the eighth digit are not looked at),
// or one or more decimal digits only, whose value must fit 32 bits. `value` is
// 0 after an invalid text and holds the number of a valid one also when it
// lies outside min..max; true when the text is valid and min <= value <= max.
bool parseNumber(char const* text, std::uint32_t& value, std::uint32_t min, std::uint32_t max);

}  // namespace VQ::Kestrel2
