/*
 * Decodes Intel HEX text line by line and copies the data records into an address window.
 * readHexFile checks each record in stages, first its start code and length, then its digits, then
 * its checksum, and only then acts on its type; each stage relies on the one before it. Data goes
 * to Image::store, which trims what lies below the window, while the reader itself drops what
 * passes its end. Both digit decoders share one lookup table built at compile time.
 */
#include "hex2bin/hex2bin.hpp"

#include <array>
#include <cstring>

namespace hex2bin {
namespace {

// Room for the longest record: ':' and 260 bytes as digit pairs are 521 characters, plus the line
// end and the terminator.
constexpr std::size_t kLineBufferSize = 1024;
// ':' count(2) address(4) type(2) checksum(2)
constexpr std::size_t kShortestRecord = 11;
// Digit values stop at 15, so 0xFF cannot be mistaken for one.
constexpr std::uint8_t kNoDigit = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDigitTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table)
        entry = kNoDigit;
    for (int digit = 0; digit < 10; ++digit)
        table['0' + digit] = static_cast<std::uint8_t>(digit);
    for (int digit = 0; digit < 6; ++digit) {
        table['a' + digit] = static_cast<std::uint8_t>(10 + digit);
        table['A' + digit] = static_cast<std::uint8_t>(10 + digit);
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kDigits = makeDigitTable();

// Decodes pairs of hex digits into bytes; false at a non-hex character.
bool decodeBytes(const char* characters, std::size_t count, std::uint8_t* out)
{
    // Reads 2 * count characters without looking for the end of the text, so the caller checks the
    // length first. The unsigned char casts keep a negative char from indexing before the table.
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint8_t high = kDigits[static_cast<unsigned char>(characters[2 * index])];
        const std::uint8_t low = kDigits[static_cast<unsigned char>(characters[2 * index + 1])];
        if (high == kNoDigit || low == kNoDigit)
            return false;
        out[index] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

std::size_t lengthWithoutLineEnd(const char* line)
{
    std::size_t length = std::strlen(line);
    // Strips "\n" and "\r\n" alike; trailing blanks still count towards the length.
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    return length;
}

}  // namespace

std::optional<std::uint32_t> hexValue(const char* characters, std::size_t count)
{
    // "1F" gives 1, then 1 << 4 | 15 = 31. No digits give 0, and beyond eight digits the leading
    // ones are shifted out, so callers bound the count.
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint8_t digit = kDigits[static_cast<unsigned char>(characters[index])];
        if (digit == kNoDigit)
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

Image::Image(std::uint32_t offset, std::uint32_t end) : m_offset(offset), m_end(end)
{
    // An empty or reversed window keeps no bytes; without this return, end - offset would wrap to
    // a huge size for a reversed one.
    if (offset >= end)
        return;
    m_bytes.resize(end - offset);
    // The parity is that of the address, not of the index: a window from address 1 starts with
    // 0x3F.
    for (std::size_t index = 0; index < m_bytes.size(); ++index)
        m_bytes[index] = (offset + index) % 2 == 0 ? 0xFF : 0x3F;
}

void Image::store(std::uint64_t address, const std::uint8_t* bytes, std::size_t count)
{
    // With the window at 2, four bytes for address 0 lose their first two, and the rest lands at
    // index 0.
    if (address < m_offset) {
        const std::uint64_t skipped = m_offset - address;
        if (skipped >= count)
            return;
        bytes += skipped;
        count -= skipped;
        address = m_offset;
    }
    std::memcpy(m_bytes.data() + (address - m_offset), bytes, count);
}

Result readHexFile(std::FILE* in, Image& image, std::FILE* messages)
{
    char line[kLineBufferSize];
    std::uint8_t record[4 + 255 + 1];  // count, address, type, data, checksum
    // Stays in force for all following data records until another type 4 record replaces it.
    std::uint32_t upperAddress = 0;
    for (int lineNumber = 1; std::fgets(line, sizeof line, in); ++lineNumber) {
        if (line[0] != ':') {
            std::fprintf(messages, "Error in line %d: missing start code (:)\n", lineNumber);
            return eRecordError;
        }
        const std::size_t length = lengthWithoutLineEnd(line);
        if (length < kShortestRecord) {
            std::fprintf(messages, "Error in line %d: record too short\n", lineNumber);
            return eRecordError;
        }
        // The count byte is decoded alone because it tells how long the rest must be.
        if (!decodeBytes(line + 1, 1, record)) {
            std::fprintf(messages, "Error in line %d: invalid hex digit\n", lineNumber);
            return eRecordError;
        }
        const std::size_t dataCount = record[0];
        if (length < kShortestRecord + 2 * dataCount) {
            std::fprintf(messages, "Error in line %d: record too short\n", lineNumber);
            return eRecordError;
        }
        // Count, two address bytes, type and checksum make the 5; with 255 data bytes this fills
        // the record array exactly.
        if (!decodeBytes(line + 1, dataCount + 5, record)) {
            std::fprintf(messages, "Error in line %d: invalid hex digit\n", lineNumber);
            return eRecordError;
        }

        unsigned sum = 0;
        for (std::size_t index = 0; index < dataCount + 4; ++index)
            sum += record[index];
        // For 04 00 00 00 01 02 03 04 the sum is 14 and the checksum 242, or F2. The outer
        // remainder turns 256 into 0 when the sum is a multiple of 256.
        const unsigned expected = (256 - sum % 256) % 256;
        const unsigned stored = record[dataCount + 4];
        if (stored != expected) {
            std::fprintf(messages, "Checksum error in line %d! file: %02X  calc: %02X\n", lineNumber, stored, expected);
            return eRecordError;
        }

        const std::uint32_t address16 = std::uint32_t{record[1]} << 8 | record[2];
        const std::uint8_t* data = record + 4;
        switch (record[3]) {
        case 0: {
            // 64 bits keep the end check below from wrapping for records near the top of the
            // 32-bit address range.
            const std::uint64_t address = std::uint64_t{upperAddress} << 16 | address16;
            // A record that reaches past the end is dropped whole with a message, and reading goes
            // on.
            if (address + dataCount > image.end())
                std::fprintf(messages, "#%4d IGNORED addr=%08X\n", lineNumber, static_cast<unsigned>(address));
            else
                image.store(address, data, dataCount);
            break;
        }
        case 1:
            // This leaves only the switch: lines after the end-of-file record are still read and
            // checked.
            std::fprintf(messages, "EOF found in line %d\n", lineNumber);
            break;
        case 2:
            std::fputs("ERROR: extended segment address  found! extended segment addresses are not supported by "
                       "VQhex2bin tool!\n",
                       messages);
            return eUnsupportedRecord;
        case 3:
            std::fputs("ERROR: start segment address  found! start segment addresses are not supported by "
                       "VQhex2bin tool!\n",
                       messages);
            return eUnsupportedRecord;
        case 4:
            // The upper address is the record's first two data bytes.
            if (dataCount < 2) {
                std::fprintf(messages, "Error in line %d: record too short\n", lineNumber);
                return eRecordError;
            }
            // Bytes 08 00 give 0x0800, which places the following records from 0x08000000 on.
            upperAddress = std::uint32_t{data[0]} << 8 | data[1];
            break;
        case 5:
            std::fputs("ERROR: start line address  found! start line addresses are not supported by VQhex2bin "
                       "tool!\n",
                       messages);
            return eUnsupportedRecord;
        default:
            std::fprintf(messages, "ERROR: unknown record type %02X in line %d\n", record[3], lineNumber);
            return eUnknownRecord;
        }
    }
    return eSuccess;
}

}  // namespace hex2bin
