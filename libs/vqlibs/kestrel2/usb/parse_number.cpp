/*
 * Turns a text into a 32-bit number with one of two readers, picked by the first two characters,
 * and then checks the range. Both readers store a result only after the text has passed, so the 0
 * written at the start survives a failure.
 */
#include "kestrel2/usb/parse_number.hpp"

#include <cctype>
#include <limits>

namespace VQ::Kestrel2 {

namespace {

constexpr int kMaxHexDigits = 8;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parseHex(char const* digits, std::uint32_t& value)
{
    std::uint32_t number = 0;
    int count = 0;
    for (; count < kMaxHexDigits && digits[count] != '\0' && digits[count] != ' '; ++count) {
        const int digit = hexDigit(digits[count]);
        if (digit < 0)
            return false;
        // Eight digits of four bits fill the 32 bits, so the shift loses nothing. "1F" gives 1,
        // then 1 << 4 | 15 = 31.
        number = number << 4 | static_cast<std::uint32_t>(digit);
    }
    if (count == 0)
        return false;
    value = number;
    return true;
}

bool parseDecimal(char const* digits, std::uint32_t& value)
{
    std::uint64_t number = 0;
    if (*digits == '\0')
        return false;
    for (char const* c = digits; *c != '\0'; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c)))
            return false;
        // `number` fits 32 bits here, so ten times it plus 9 cannot overflow 64.
        number = number * 10 + static_cast<std::uint64_t>(*c - '0');
        // A number that does not fit 32 bits is no number, not a wrapped one.
        if (number > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    value = static_cast<std::uint32_t>(number);
    return true;
}

}  // namespace

bool parseNumber(char const* text, std::uint32_t& value, std::uint32_t min, std::uint32_t max)
{
    value = 0;
    if (!text)
        return false;
    const bool valid = text[0] == '0' && text[1] == 'x' ? parseHex(text + 2, value) : parseDecimal(text, value);
    return valid && value >= min && value <= max;
}

}  // namespace VQ::Kestrel2
