#include "dfutool/image/firmware_suffix.hpp"

#include <zlib.h>

#include <array>
#include <cstring>

namespace dfutool {
namespace {

constexpr std::uint32_t kFirstSuffixFormat = 2;

// The signature letters of the formats 2..6 in reading order; the suffix
// holds them reversed.
constexpr std::array<const char*, 5> kSignatures = {"DFU", "PGA", "PIC", "SFR", "IMG"};

void putBigEndian16(std::uint8_t* out, std::uint16_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 8);
    out[1] = static_cast<std::uint8_t>(value);
}

std::uint16_t getBigEndian16(const std::uint8_t* in)
{
    return static_cast<std::uint16_t>(in[0] << 8 | in[1]);
}

}  // namespace

bool isSuffixFormat(std::uint32_t format)
{
    return format >= kFirstSuffixFormat && format < kFirstSuffixFormat + kSignatures.size();
}

std::uint32_t imageChecksum(const std::uint8_t* data, std::size_t size)
{
    return static_cast<std::uint32_t>(crc32_z(0, data, size)) ^ 0xFFFFFFFFU;
}

void writeSuffix(std::uint8_t* image, std::size_t imageLength, const SuffixFields& fields)
{
    std::uint8_t* suffix = image + imageLength;
    putBigEndian16(suffix, fields.version);
    putBigEndian16(suffix + 2, fields.productId);
    putBigEndian16(suffix + 4, fields.vendorId);
    suffix[6] = 0x10;
    suffix[7] = 0x00;
    const char* letters = kSignatures[fields.format - kFirstSuffixFormat];
    suffix[8] = static_cast<std::uint8_t>(letters[2]);
    suffix[9] = static_cast<std::uint8_t>(letters[1]);
    suffix[10] = static_cast<std::uint8_t>(letters[0]);
    suffix[11] = kSuffixSize;
    const std::uint32_t checksum = imageChecksum(image, imageLength + kSuffixChecksumOffset);
    putBigEndian16(suffix + 12, static_cast<std::uint16_t>(checksum >> 16));
    putBigEndian16(suffix + 14, static_cast<std::uint16_t>(checksum));
}

void appendSuffix(std::vector<std::uint8_t>& image, const SuffixFields& fields)
{
    const std::size_t imageLength = image.size();
    image.resize(imageLength + kSuffixSize);
    writeSuffix(image.data(), imageLength, fields);
}

std::optional<SuffixFields> readSuffix(const std::uint8_t* suffix)
{
    if (suffix[11] != kSuffixSize)
        return std::nullopt;
    const char letters[] = {static_cast<char>(suffix[10]), static_cast<char>(suffix[9]),
                            static_cast<char>(suffix[8])};
    for (std::uint32_t index = 0; index < kSignatures.size(); ++index) {
        if (std::memcmp(letters, kSignatures[index], sizeof letters) == 0)
            return SuffixFields{kFirstSuffixFormat + index, getBigEndian16(suffix), getBigEndian16(suffix + 2),
                                getBigEndian16(suffix + 4)};
    }
    return std::nullopt;
}

}  // namespace dfutool
