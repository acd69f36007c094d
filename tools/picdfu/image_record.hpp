#pragma once

#include "kestrel2/display/data_format.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace VQ::UIA {
class Picture;
}

// The BLOB of an IMG file: a directory of image records, each the bytes the
// device access library sends a display for a whole picture.
namespace picdfu {

using Bytes = std::vector<std::uint8_t>;

// One image record: the 16-byte pixel transfer header for display `display`
// (x and y 0, the picture's size widened to the format's granularity), the
// encoded pixels and the 4-byte end-of-update command. A column added by the
// widening repeats the picture's last column. Empty for an empty picture or
// one the encoder cannot encode. Holds no more memory than its bytes.
Bytes appendImage(VQ::Kestrel2::Display::DataFormat format, const VQ::UIA::Picture& picture, std::uint8_t display);

// The size of a BLOB of `recordCount` records of `recordBytes` bytes in all;
// nothing when its size or an offset does not fit the 32-bit fields.
std::optional<std::uint32_t> blobSize(std::size_t recordCount, std::uint64_t recordBytes);

// The BLOB, all words little-endian: the magic word 0x696D4200 plus
// `versionLowByte`, the BLOB's size, the record count n, n pairs of record
// offset and length, then the records without gaps. It has room for the
// 16-byte file suffix behind it.
Bytes composeBlob(std::uint8_t versionLowByte, const std::vector<Bytes>& records);

}  // namespace picdfu
