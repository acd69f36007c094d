/*
 * Converts between the raw little-endian bytes of container records and the values the storage
 * code works with. The loaders, the marker tests and the text conversions take bare pointers and
 * check no bounds, so the caller must have read a full block or record first. The checked sums and
 * products serve offsets computed from sizes that come out of a file.
 */
#include "gp/storage/file_container_records.hpp"

#include <boost/locale/encoding_utf.hpp>

#include <algorithm>
#include <cstring>

namespace VQ::GP::FileContainer::DETAIL {

uint32_t loadU32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint64_t loadU64(const uint8_t* p)
{
    return uint64_t{loadU32(p)} | uint64_t{loadU32(p + 4)} << 32;
}

void storeU32(uint8_t* p, uint32_t value)
{
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01, which loadU32 reads back on a host
    // of any byte order.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool isMetadataBlock(const uint8_t* block)
{
    return std::memcmp(block, kMetadataMarker, kMarkerSize) == 0;
}

bool isStartRecord(const uint8_t* record)
{
    return loadU32(record + kReservedOffset) == 0 &&
           std::all_of(record + kFillOffset, record + kFillOffset + kFillSize,
                       [](uint8_t byte) { return byte == kFillByte; }) &&
           std::memcmp(record + kTableMarkerOffset, kTableMarker, kMarkerSize) == 0;
}

std::size_t recordSize(uint32_t version)
{
    return version == 1 ? kLargeRecordSize : kRecordSize;
}

std::string utf16ToUtf8(const uint8_t* text, std::size_t size)
{
    std::u16string units;
    // Stops before a half unit, so the last byte of an odd `size` is ignored.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(text[i] | text[i + 1] << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return boost::locale::conv::utf_to_utf<char>(units, boost::locale::conv::skip);
}

void storeUtf16(const std::string& text, uint8_t* out, std::size_t size)
{
    std::u16string units = boost::locale::conv::utf_to_utf<char16_t>(text, boost::locale::conv::skip);
    // For 66 bytes this gives 32 units of text. `size` must be at least 2, or the subtraction
    // wraps.
    const std::size_t capacity = size / 2 - 1;  // room for the zero unit
    if (units.size() > capacity) {
        units.resize(capacity);
        if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back();  // never split a surrogate pair
    }
    // Clears the whole field first; since the text fills at most `capacity` units, the last one
    // stays zero and ends the text for utf16ToUtf8.
    std::memset(out, 0, size);
    for (std::size_t i = 0; i < units.size(); ++i) {
        out[2 * i] = static_cast<uint8_t>(units[i]);
        out[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
}

MetadataBlock makePartsBlock(uint32_t partsValue, uint32_t partCount, uint64_t offset)
{
    MetadataBlock block;
    block.offset = offset;
    std::memcpy(block.bytes.data(), kMetadataMarker, kMarkerSize);
    storeU32(block.bytes.data() + kTypeOffset, eMetadataParts);
    storeU32(block.bytes.data() + kPartsValueOffset, partsValue);
    storeU32(block.bytes.data() + kPartCountOffset, partCount);
    return block;
}

EntryRecord parseEntry(const uint8_t* record)
{
    return {loadU64(record), loadU64(record + kEntryKeyOffset), loadU64(record + kEntryAttributeAOffset),
            loadU64(record + kEntryAttributeBOffset)};
}

std::string entryName(const uint8_t* record, std::size_t recordSize)
{
    // The name takes the rest of the record, so `recordSize` must be the size the table was read
    // with.
    return utf16ToUtf8(record + kEntryNameOffset, recordSize - kEntryNameOffset);
}

bool checkedAdd(uint64_t a, uint64_t b, uint64_t& sum)
{
    // The builtin reports an overflow as true, hence the negation. On false, `sum` holds the
    // wrapped value and must not be used.
    return !__builtin_add_overflow(a, b, &sum);
}

bool checkedMul(uint64_t a, uint64_t b, uint64_t& product)
{
    return !__builtin_mul_overflow(a, b, &product);
}

}  // namespace VQ::GP::FileContainer::DETAIL
