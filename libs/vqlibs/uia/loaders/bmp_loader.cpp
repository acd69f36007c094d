#include "gp/storage/istorage.hpp"
#include "gp/stream/stream.hpp"
#include "uia/loaders/loaders.hpp"
#include "uia/picture.hpp"

#include <cstdlib>
#include <limits>
#include <vector>

namespace VQ::UIA::DETAIL {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

uint16_t littleEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t littleEndian32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// Rows of blue, green, red bytes (alpha 0xFF), each padded to 4 bytes, or of
// little-endian ARGB words.
bool readRows(GP::IStorage& storage, int bitsPerPixel, Picture& picture)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bitsPerPixel) / 8;
    const std::size_t padding = bitsPerPixel == 24 ? width % 4 : 0;
    std::vector<uint8_t> row(width * bytesPerPixel + padding);
    for (int32_t y = 0; y < picture.height(); ++y) {
        if (storage.read(row.data(), row.size()) != row.size())
            return false;
        uint32_t* pixels = picture.pixels() + static_cast<std::size_t>(y) * width;
        const uint8_t* bytes = row.data();
        for (std::size_t x = 0; x < width; ++x, bytes += bytesPerPixel) {
            pixels[x] = bitsPerPixel == 24
                            ? 0xFF000000u | uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0]
                            : littleEndian32(bytes);
        }
    }
    return true;
}

}  // namespace

bool loadBmp(Picture& picture, GP::Stream& stream)
{
    GP::IStorage* storage = stream.storage();
    if (!storage)
        return false;
    const int64_t start = storage->tell64();
    uint8_t header[kFileHeaderSize + kInfoHeaderSize];
    if (start < 0 || storage->read(header, sizeof header) != sizeof header || header[0] != 'B' || header[1] != 'M')
        return false;

    const uint32_t pixelOffset = littleEndian32(header + 10);
    const uint32_t infoSize = littleEndian32(header + 14);
    const auto width = static_cast<int32_t>(littleEndian32(header + 18));
    const auto height = static_cast<int32_t>(littleEndian32(header + 22));
    const uint16_t bitsPerPixel = littleEndian16(header + 28);
    if (infoSize != kInfoHeaderSize || width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min())
        return false;
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    if (!picture.setSize(width, std::abs(height), true))
        return false;

    storage->seek64(start + pixelOffset, GP::IStorage::eOriginBegin);
    if (!storage->isUsable() || !readRows(*storage, bitsPerPixel, picture))
        return false;
    // A positive height stores the bottom row first.
    if (height > 0)
        picture.flipVertically();
    return true;
}

}  // namespace VQ::UIA::DETAIL
