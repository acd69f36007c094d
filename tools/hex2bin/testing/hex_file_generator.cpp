/*
 * Builds Intel HEX text from seeded random bytes and records beside it which byte each address
 * should hold. generateHex writes the text, memory and covered maps in one pass, so they agree;
 * expectedImage then derives the binary of a window from the maps alone, without parsing the text.
 */
#include "hex_file_generator.hpp"

#include <algorithm>
#include <random>

namespace hex2bin::testing {
namespace {

constexpr std::uint32_t kRecordSize = 16;

void appendRecord(std::string& text, std::uint8_t type, std::uint16_t address, const std::uint8_t* data,
                  std::size_t count)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    unsigned sum = 0;
    // Masks to the low byte, so callers can pass the whole address, and adds each byte to the
    // running sum for the checksum.
    const auto appendByte = [&](unsigned value) {
        value &= 0xFF;
        sum += value;
        text += kDigits[value >> 4];
        text += kDigits[value & 0xF];
    };
    text += ':';
    appendByte(static_cast<unsigned>(count));
    appendByte(address >> 8u);
    appendByte(address);
    appendByte(type);
    for (std::size_t index = 0; index < count; ++index)
        appendByte(data[index]);
    // A sum whose low byte is 0 gives 0x100 here, which the mask turns into 00.
    appendByte(0x100 - (sum & 0xFF));
    text += '\n';
}

}  // namespace

std::vector<std::uint8_t> GeneratedHex::expectedImage(std::uint32_t offset, std::uint32_t end) const
{
    std::vector<std::uint8_t> image(end > offset ? end - offset : 0);
    for (std::uint32_t address = offset; address < end; ++address) {
        // Addresses beyond the last segment lie outside the maps and count as unfilled.
        const bool filled = address < covered.size() && covered[address];
        image[address - offset] = filled ? memory[address] : (address % 2 == 0 ? 0xFF : 0x3F);
    }
    return image;
}

GeneratedHex generateHex(const std::vector<Segment>& segments, std::uint32_t seed)
{
    GeneratedHex hex;
    std::uint32_t top = 0;
    // The maps start at address 0, so their size follows the highest segment end, not the amount
    // of data. Segment ends must fit in 32 bits.
    for (const auto& segment : segments)
        top = std::max(top, segment.address + segment.size);
    hex.memory.assign(top, 0);
    hex.covered.assign(top, false);
    // A full record spends 44 characters on 16 bytes, or 2.75 for each.
    hex.text.reserve(static_cast<std::size_t>(top) * 3);

    std::mt19937 random(seed);
    // No 16-bit upper address equals this, so the first data record is always preceded by a type 4
    // record.
    std::uint32_t upper = 0xFFFFFFFF;
    for (const auto& segment : segments) {
        for (std::uint32_t address = segment.address; address < segment.address + segment.size;) {
            // At address 0xFFF8 only 8 bytes remain, so that record is cut to 8.
            const std::uint32_t toBoundary = 0x10000 - (address & 0xFFFF);
            const std::uint32_t count =
                std::min({kRecordSize, segment.address + segment.size - address, toBoundary});
            if (address >> 16 != upper) {
                upper = address >> 16;
                const std::uint8_t upperBytes[] = {static_cast<std::uint8_t>(upper >> 8),
                                                   static_cast<std::uint8_t>(upper)};
                appendRecord(hex.text, 4, 0, upperBytes, 2);
            }
            for (std::uint32_t index = 0; index < count; ++index) {
                // Where segments overlap, the later bytes win here just as the later record does
                // in the text.
                hex.memory[address + index] = static_cast<std::uint8_t>(random());
                hex.covered[address + index] = true;
            }
            appendRecord(hex.text, 0, static_cast<std::uint16_t>(address), &hex.memory[address], count);
            address += count;
        }
    }
    appendRecord(hex.text, 1, 0, nullptr, 0);
    return hex;
}

}  // namespace hex2bin::testing
