#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The container file format: named items behind tables of contents,
// optionally preceded by metadata blocks, possibly split over part files.
// All integers are little-endian; offsets count in the logical stream (all
// part files concatenated).
//
//   [metadata block: 256 bytes + payload]*
//   [table block]*  = start record, id map (optional, 8 bytes per item),
//                     one entry record per item, end record, data area
//
// Records have one size per table block: 640 bytes when the start record's
// version is 1, else 160 bytes.
namespace VQ::GP::FileContainer {

inline constexpr std::size_t kMarkerSize = 16;
// Both markers have two blanks before the closing "/\".
inline constexpr char kMetadataMarker[kMarkerSize + 1] = "/\\ VQ FC MTD  /\\";
inline constexpr char kTableMarker[kMarkerSize + 1] = "/\\ VQ FC TOC  /\\";

inline constexpr std::size_t kMetadataBlockSize = 256;
inline constexpr std::size_t kRecordSize = 160;
inline constexpr std::size_t kLargeRecordSize = 640;  // start record version 1
inline constexpr std::size_t kIdMapEntrySize = 8;

// A version argument that accepts every version.
inline constexpr uint32_t kAnyVersion = 0xFFFFFFFFu;

enum eMetadataType : uint32_t {
    eMetadataText = 1,   // a UTF-16LE description text at byte 66
    eMetadataParts = 2,  // parts value and part count
};

// Bits of a container storage's metadata flags.
enum eMetadataFlag : uint32_t {
    eMetadataFlagText = 1u << 0,
    eMetadataFlagParts = 1u << 1,
    eMetadataFlagOther = 1u << 2,
};

struct IdMapEntry {
    uint32_t entryIndex;  // 0-based position of the entry record
    uint32_t contentId;
};

// One table block found in a stream.
struct TocInfo {
    uint64_t tocOffset = 0;  // the start record
    uint32_t itemCount = 0;
    uint64_t dataSize = 0;
    std::optional<std::vector<IdMapEntry>> idMap;  // sorted by content id
    uint32_t recordVersion = 0;

    std::size_t recordSize() const;
    uint64_t idMapSize() const { return idMap ? uint64_t{itemCount} * kIdMapEntrySize : 0; }
    // Where the data area begins.
    uint64_t dataOffset() const;
};

// The description of one item.
struct ContentInfo {
    ContentInfo();  // named by the library's placeholder until an item is found

    std::string name;
    uint64_t key = 0;  // content id in the low half, version in the high half
    uint64_t attributeA = 0;
    uint64_t attributeB = 0;
    uint32_t partIndex = 0;  // the part file where the item's data begin
    uint64_t dataStart = 0;
    uint64_t size = 0;
    uint64_t tocOffset = 0;

    uint32_t contentId() const { return static_cast<uint32_t>(key); }
    uint32_t version() const { return static_cast<uint32_t>(key >> 32); }
};

// Where an item lies in the part files.
struct ContentLocation {
    static constexpr uint32_t kNoPart = 0xFFFFFFFFu;

    uint32_t partIndex = 0;
    uint64_t firstPartLength = 0;
    uint64_t firstPartOffset = 0;
    uint32_t secondPartIndex = kNoPart;  // the item continues there when it does not fit
    uint64_t secondPartOffset = 0;
    uint64_t dataStart = 0;
    uint64_t size = 0;
};

// A metadata block as read, with the stream offset it was read from.
struct MetadataBlock {
    std::array<uint8_t, kMetadataBlockSize> bytes{};
    uint64_t offset = 0;

    uint32_t type() const;
    uint32_t partsValue() const;
    uint32_t partCount() const;
    uint32_t payloadSize() const;
    // The text of a text block, as UTF-8.
    std::string text() const;
};

// Whether the file at `path` is a container: it begins with a metadata
// block or with a start record. With `blocks`, its leading metadata blocks
// are collected.
bool checkFile(const std::string& path, std::vector<MetadataBlock>* blocks = nullptr);

}  // namespace VQ::GP::FileContainer
