#include "hidtool/report_fields.hpp"

#include <algorithm>

namespace hidtool {

namespace {

char const kDigits[] = "0123456789abcdef";

// One group's bytes, cut to the payload.
struct Group {
    std::uint8_t const* bytes;
    std::uint64_t size;
    std::uint32_t count;

    bool has(std::uint64_t byteIndex) const { return byteIndex < size; }
};

// A blank and the value in at least `digits` digits, zero-filled.
void writeHex(std::ostream& out, std::uint32_t value, int digits)
{
    while (digits < 8 && value >> (digits * 4))
        ++digits;
    out << ' ';
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out << kDigits[value >> shift & 0x0F];
}

void printBits(std::ostream& out, Group const& group)
{
    constexpr unsigned kMinimumShown = 3;
    unsigned shown = 0;
    for (std::uint32_t bit = 0; bit < group.count && group.has(bit / 8); ++bit) {
        if (!(group.bytes[bit / 8] >> (bit % 8) & 1))
            continue;
        writeHex(out, bit, 2);
        ++shown;
    }
    for (; shown < kMinimumShown; ++shown)
        out << "   ";
}

void printNibbles(std::ostream& out, Group const& group)
{
    for (std::uint32_t i = 0; i < group.count && group.has(i / 2); ++i)
        writeHex(out, group.bytes[i / 2] >> (i % 2 * 4) & 0x0F, 1);
}

// Values of `bytesPerValue` bytes, least significant byte first.
void printWords(std::ostream& out, Group const& group, unsigned bytesPerValue)
{
    for (std::uint32_t i = 0; i < group.count; ++i) {
        const std::uint64_t first = std::uint64_t{i} * bytesPerValue;
        if (!group.has(first + bytesPerValue - 1))
            return;
        std::uint32_t value = 0;
        for (unsigned b = bytesPerValue; b-- > 0;)
            value = value << 8 | group.bytes[first + b];
        writeHex(out, value, int(bytesPerValue * 2));
    }
}

// Pairs from three bytes b0 b1 b2: (high nibble of b1, b0) and (b2, low
// nibble of b1).
void printTwelveBits(std::ostream& out, Group const& group)
{
    for (std::uint32_t i = 0; i < group.count; i += 2) {
        const std::uint64_t first = std::uint64_t{i} / 2 * 3;
        if (!group.has(first + 1))
            return;
        const std::uint8_t b0 = group.bytes[first];
        const std::uint8_t b1 = group.bytes[first + 1];
        writeHex(out, std::uint32_t(b1 >> 4) << 8 | b0, 3);
        if (i + 1 == group.count || !group.has(first + 2))
            return;
        writeHex(out, std::uint32_t(group.bytes[first + 2]) << 4 | (b1 & 0x0F), 3);
    }
}

}  // namespace

void printFields(VQ::Kestrel2::HIDReportDescription const& description, std::ostream& out,
                 std::uint8_t const* payload, std::size_t length)
{
    std::uint64_t offset = 0;
    for (VQ::Kestrel2::HIDReportField const& field : description.fields) {
        if (offset >= length)
            return;
        // At most 2^32 values of 32 bits: no overflow in 64 bits.
        const std::uint64_t groupBytes = (std::uint64_t{field.count} * field.bits + 7) / 8;
        const Group group{payload + offset, std::min<std::uint64_t>(groupBytes, length - offset), field.count};
        switch (field.bits) {
        case 1: printBits(out, group); break;
        case 4: printNibbles(out, group); break;
        case 8: printWords(out, group, 1); break;
        case 12: printTwelveBits(out, group); break;
        case 16: printWords(out, group, 2); break;
        case 32: printWords(out, group, 4); break;
        default: out << "**error**"; break;
        }
        offset += groupBytes;
    }
}

std::vector<std::uint8_t> ledReportIds(VQ::Kestrel2::HIDReportLayout const& layout)
{
    constexpr std::uint8_t kFirstLEDReport = 0x80;
    std::vector<std::uint8_t> ids{kFirstLEDReport};
    for (auto id = std::uint8_t(kFirstLEDReport + 1); id != kFirstLEDReport && layout.find(0, id); ++id)
        ids.push_back(id);
    return ids;
}

}  // namespace hidtool
