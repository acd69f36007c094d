#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The 16-byte suffix behind the image bytes of a firmware image file, all
// multi-byte fields big-endian:
//
//   0  version (bcdDevice)      8  the format's three signature letters,
//   2  product id                  reversed ("UFD" for DFU)
//   4  vendor id               11  suffix length, 16
//   6  0x10 0x00 (not checked) 12  checksum over every byte before it
namespace dfutool {

constexpr std::size_t kSuffixSize = 16;
// Bytes of the suffix that its checksum covers.
constexpr std::size_t kSuffixChecksumOffset = 12;

struct SuffixFields {
    std::uint32_t format = 0;  // a FirmwareImage::Format of 2..6
    std::uint16_t version = 0;
    std::uint16_t productId = 0;
    std::uint16_t vendorId = 0;
};

// True for the formats that carry a suffix (DFU, FPGA, PIC, SF2R, IMG).
bool isSuffixFormat(std::uint32_t format);

// The checksum of the files: the reflected CRC-32 (polynomial 0xEDB88320,
// standard table order) from 0xFFFFFFFF without the final inversion, i.e.
// the standard CRC-32 of the bytes XOR 0xFFFFFFFF.
std::uint32_t imageChecksum(const std::uint8_t* data, std::size_t size);

// Writes the suffix of `fields` at image + imageLength, with the checksum
// over the image and the suffix's first 12 bytes; the caller provides room
// for kSuffixSize bytes there. `fields.format` must be a suffix format.
void writeSuffix(std::uint8_t* image, std::size_t imageLength, const SuffixFields& fields);

// Appends the suffix of `fields` behind the image bytes.
void appendSuffix(std::vector<std::uint8_t>& image, const SuffixFields& fields);

// The fields of the 16 bytes at `suffix` when its signature letters name a
// suffix format and its length byte is 16; the checksum is not compared.
std::optional<SuffixFields> readSuffix(const std::uint8_t* suffix);

}  // namespace dfutool
