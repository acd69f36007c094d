#pragma once

#include "gp/storage/file_container.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

// Byte-level access to the records of the container format.
namespace VQ::GP::FileContainer::DETAIL {

// Metadata block fields.
inline constexpr std::size_t kTextOffset = 66;
inline constexpr std::size_t kTextSize = 66;  // with the terminating zero unit
inline constexpr std::size_t kTypeOffset = 132;
inline constexpr std::size_t kPartsValueOffset = 136;
inline constexpr std::size_t kPartCountOffset = 144;
inline constexpr std::size_t kPayloadSizeOffset = 148;

// Start record fields.
inline constexpr std::size_t kReservedOffset = 4;
inline constexpr std::size_t kFillOffset = 8;
inline constexpr std::size_t kFillSize = 8;
inline constexpr uint8_t kFillByte = 0xF0;
inline constexpr std::size_t kItemCountOffset = 16;
inline constexpr std::size_t kFlagsOffset = 20;
inline constexpr uint32_t kFlagIdMap = 1u << 0;
inline constexpr std::size_t kDataSizeOffset = 24;
inline constexpr std::size_t kTableMarkerOffset = 32;

// Entry record fields.
inline constexpr std::size_t kEntryKeyOffset = 8;
inline constexpr std::size_t kEntryAttributeAOffset = 16;
inline constexpr std::size_t kEntryAttributeBOffset = 24;
inline constexpr std::size_t kEntryNameOffset = 32;

uint32_t loadU32(const uint8_t* p);
uint64_t loadU64(const uint8_t* p);
void storeU32(uint8_t* p, uint32_t value);

bool isMetadataBlock(const uint8_t* block);
// Reserved word 0, the fill pattern and the table marker.
bool isStartRecord(const uint8_t* record);
std::size_t recordSize(uint32_t version);

// A UTF-16LE text of at most `size` bytes, ending at the first zero unit,
// as UTF-8. Unpaired surrogates produce nothing; a high surrogate takes the
// unit after it along.
std::string utf16ToUtf8(const uint8_t* text, std::size_t size);
// Writes `text` as UTF-16LE into `size` bytes, cut at a character boundary
// so that a zero unit always follows; the rest is zero.
void storeUtf16(const std::string& text, uint8_t* out, std::size_t size);

// A parts block: marker, type 2, the parts value and the part count.
MetadataBlock makePartsBlock(uint32_t partsValue, uint32_t partCount, uint64_t offset);

struct EntryRecord {
    uint64_t itemOffset;
    uint64_t key;
    uint64_t attributeA;
    uint64_t attributeB;

    uint32_t contentId() const { return static_cast<uint32_t>(key); }
    uint32_t version() const { return static_cast<uint32_t>(key >> 32); }
};
EntryRecord parseEntry(const uint8_t* record);
std::string entryName(const uint8_t* record, std::size_t recordSize);

// a + b, false on overflow.
bool checkedAdd(uint64_t a, uint64_t b, uint64_t& sum);
bool checkedMul(uint64_t a, uint64_t b, uint64_t& product);

}  // namespace VQ::GP::FileContainer::DETAIL
