#pragma once

#include "dfutool/image/firmware_suffix.hpp"

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace dfutool {

// A firmware image file in memory: the image bytes and, for the formats 2..6,
// the 16-byte suffix behind them (firmware_suffix.hpp), which `length` then
// includes. A file without a valid suffix is a raw binary. The data area
// holds `capacity` bytes of image and room for a suffix behind them; it grows
// when an operation needs more.
class FirmwareImage {
public:
    enum Format : std::uint32_t {
        eFormatUnknown = 0,
        eFormatBIN = 1,  // raw binary, never carries a suffix
        eFormatDFU = 2,
        eFormatFPGA = 3,
        eFormatPIC = 4,
        eFormatSF2R = 5,
        eFormatIMG = 6,
    };

    static constexpr std::uint32_t kMinimumCapacity = 0x4000;
    // The maker's USB vendor id (a build setting), the default of new records.
    static const std::uint16_t kMakerVendorId;

    // An empty record: capacity max(size, 0x4000), the maker's vendor id,
    // product id, version and length 0.
    static std::unique_ptr<FirmwareImage> create(std::uint32_t size, std::uint32_t format);

    // Reads the whole file at `path` into `record` (made when null). A
    // non-zero `format` is stored in the record; unless it is 2..6 a valid
    // suffix then sets format, ids and version. False, with the length 0,
    // for a file that cannot be opened ("-> ERROR: failed to open '<path>'."
    // on standard error), a folder ("-> ERROR: '<path>' is a folder."), an
    // empty file ("... is empty."), a pipe or device ("... is not a regular
    // file."), an oversized file ("... is too large.") and one that fails or
    // ends early while read ("-> ERROR: failed to read '<path>'.").
    static bool readFile(const std::string& path, std::unique_ptr<FirmwareImage>& record, std::uint32_t format);

    static bool isSuffixFormat(std::uint32_t format) { return dfutool::isSuffixFormat(format); }
    // "DFU", "BIN", ...; "?unknown?" for other values.
    static void formatName(std::ostream& out, std::uint32_t format);
    // ".dfu", ".bin", ...; ".unknown" for other values.
    static const char* formatExtension(std::uint32_t format);

    bool hasSuffix() const { return isSuffixFormat(format); }

    // With more than 16 bytes: when the last 16 form a valid suffix, takes
    // format, ids and version from it and returns true; the length stays.
    bool parseSuffix();
    // The checksum over all bytes but the last four; 0 without a suffix
    // format or with fewer than 20 bytes.
    std::uint32_t checksum() const;
    // True when the record has a suffix format and its stored checksum
    // equals `checksum`.
    bool checksumMatches() const;
    // Copies the last 16 bytes reversed into `out`, so that the first four
    // bytes of the copy are the stored checksum in little-endian order. True
    // only for a valid DFU suffix.
    bool storedChecksum(std::uint8_t (&out)[kSuffixSize]) const;

    // Appends the suffix of `format` (2..6) for the record's ids and version,
    // replacing a suffix the record already has. False, the record unchanged,
    // for another format or a suffix record of 16 bytes or fewer.
    bool addSuffix(std::uint32_t format);
    // Drops the suffix of a suffix record (format BIN afterwards); false for
    // another record or one of 16 bytes or fewer.
    bool dropSuffix();

    // Makes the capacity at least `size` (0: twice the current capacity),
    // unless the length or capacity already exceed it.
    void reserve(std::uint32_t size);
    // Sets the length, growing the capacity as needed; new bytes are 0.
    void resize(std::uint32_t length);

    // Writes the `length` bytes to an open file; true when all were written
    // (false for an empty record).
    bool writeFile(std::FILE* file) const;

    std::uint32_t capacity() const { return m_capacity; }
    std::uint32_t length() const { return m_length; }
    const std::uint8_t* data() const { return m_data.data(); }
    std::uint8_t* data() { return m_data.data(); }

    std::uint32_t format = eFormatUnknown;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;  // bcdDevice form: 0x0207 is 2.0.7

private:
    FirmwareImage(std::uint32_t capacity, std::uint32_t format);
    void setCapacity(std::uint32_t capacity);

    std::uint32_t m_capacity = 0;
    std::uint32_t m_length = 0;
    std::vector<std::uint8_t> m_data;  // m_capacity + kSuffixSize bytes
};

}  // namespace dfutool
