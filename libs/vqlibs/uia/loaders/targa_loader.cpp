/*
 * Reads true-colour Targa pictures, plain or run-length packed, at 16, 24 or 32 bits per pixel.
 * loadTarga checks the header, skips what lies before the pixels and lets readRows or readPackets
 * fill a vector of ARGB words, both converting through one PixelDecoder. Only a complete set of
 * pixels is copied into the picture, which is then flipped if the rows were stored bottom-up. The
 * header is read through the stream but the pixels directly from its storage, so both depend on
 * the same read position.
 */
#include "gp/storage/byte_swap.hpp"
#include "gp/storage/istorage.hpp"
#include "gp/stream/stream.hpp"
#include "uia/loaders/loaders.hpp"
#include "uia/picture.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace VQ::UIA::DETAIL {
namespace {

constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kRunLengthTrueColour = 10;
constexpr uint8_t kTopDown = 0x20;
// Longest run-length packet: 127 + 1 literal pixels, or 255 - 127 repeats.
constexpr std::size_t kMaxPacketPixels = 128;

struct TargaHeader {
    uint8_t idLength;
    uint8_t colourMapType;
    uint8_t imageType;
    uint16_t colourMapFirst;
    uint16_t colourMapLength;
    uint8_t colourMapEntryBits;
    uint16_t xOrigin;
    uint16_t yOrigin;
    uint16_t width;
    uint16_t height;
    uint8_t bitsPerPixel;
    uint8_t descriptor;
};

// The fields are read one by one in file order: they take 18 packed bytes in the file, while the
// struct may contain padding.
TargaHeader readHeader(GP::Stream& stream)
{
    TargaHeader header{};
    header.idLength = stream.readUInt8();
    header.colourMapType = stream.readUInt8();
    header.imageType = stream.readUInt8();
    header.colourMapFirst = stream.readUInt16();
    header.colourMapLength = stream.readUInt16();
    header.colourMapEntryBits = stream.readUInt8();
    header.xOrigin = stream.readUInt16();
    header.yOrigin = stream.readUInt16();
    header.width = stream.readUInt16();
    header.height = stream.readUInt16();
    header.bitsPerPixel = stream.readUInt8();
    header.descriptor = stream.readUInt8();
    return header;
}

// Turns stored pixels of one depth into ARGB words.
class PixelDecoder {
public:
    PixelDecoder(int bitsPerPixel, bool swapped) : m_bits(bitsPerPixel), m_swapped(swapped) {}

    std::size_t bytesPerPixel() const { return static_cast<std::size_t>(m_bits) / 8; }

    // `bytes` must hold count * bytesPerPixel() bytes and `pixels` must have room for count words.
    void decode(const uint8_t* bytes, uint32_t* pixels, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i, bytes += bytesPerPixel())
            pixels[i] = decodeOne(bytes);
    }

private:
    uint32_t decodeOne(const uint8_t* bytes) const
    {
        // Put together from single bytes in the order blue, green, red, so the swap flag plays no
        // part here. Alpha is fixed at 0xFF.
        if (m_bits == 24)
            return 0xFF000000u | uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0];
        if (m_bits == 32) {
            uint32_t value = 0;
            std::memcpy(&value, bytes, sizeof value);
            return m_swapped ? GP::swapBytes(value) : value;
        }
        uint16_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        if (m_swapped)
            value = GP::swapBytes(value);
        // Zero is the one 16-bit value that decodes as transparent. The top bit is not used as
        // alpha: 0x8000 becomes opaque black, 0xFF000000.
        if (value == 0)
            return 0;
        // Each five-bit channel moves to the top of its byte with the low three bits left 0: 31
        // becomes 248, so 0x7C00 decodes to 0xFFF80000.
        const auto widen = [value](int shift) { return uint32_t{static_cast<uint32_t>(value >> shift) & 0x1F} << 3; };
        return 0xFF000000u | widen(10) << 16 | widen(5) << 8 | widen(0);
    }

    int m_bits;
    bool m_swapped;
};

// The pixels are decoded into `pixels`, which grows only as data arrive, so
// that a header claiming a large picture costs nothing until its data are
// there.
bool readRows(GP::IStorage& storage, const PixelDecoder& decoder, std::size_t width, std::size_t height,
              std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> row(width * decoder.bytesPerPixel());
    for (std::size_t y = 0; y < height; ++y) {
        if (storage.read(row.data(), row.size()) != row.size())
            return false;
        const std::size_t done = pixels.size();
        pixels.resize(done + width);
        decoder.decode(row.data(), pixels.data() + done, width);
    }
    return true;
}

// Run-length packets: n below 128 is followed by n + 1 literal pixels, n of
// 128 or more by one pixel repeated n - 127 times. A packet that would run
// past the end of the picture is cut there.
bool readPackets(GP::IStorage& storage, const PixelDecoder& decoder, std::size_t total, std::vector<uint32_t>& pixels)
{
    // Room for the longest packet at the largest depth, 128 pixels of 4 bytes.
    uint8_t packet[kMaxPacketPixels * 4];
    uint32_t decoded[kMaxPacketPixels];
    while (pixels.size() < total) {
        uint8_t head = 0;
        if (storage.read(&head, 1) != 1)
            return false;
        const bool repeated = head >= 128;
        // Head 2 stands for 3 literal pixels, head 130 for one pixel repeated 3 times. Both
        // operands are at least 1 inside the loop, so each packet adds pixels and the total is met
        // exactly.
        const std::size_t count = std::min<std::size_t>(repeated ? head - 127u : head + 1u, total - pixels.size());
        const std::size_t stored = repeated ? 1 : count;
        const std::size_t bytes = stored * decoder.bytesPerPixel();
        if (storage.read(packet, bytes) != bytes)
            return false;
        decoder.decode(packet, decoded, stored);
        if (repeated)
            pixels.insert(pixels.end(), count, decoded[0]);
        else
            pixels.insert(pixels.end(), decoded, decoded + count);
    }
    return true;
}

}  // namespace

bool loadTarga(Picture& picture, GP::Stream& stream, bool detectAlpha)
{
    GP::IStorage* storage = stream.storage();
    if (!storage)
        return false;
    const TargaHeader header = readHeader(stream);
    if (!storage->isUsable() || (header.imageType != kTrueColour && header.imageType != kRunLengthTrueColour))
        return false;
    const int bits = header.bitsPerPixel;
    const std::size_t width = header.width;
    const std::size_t height = header.height;
    // PixelDecoder handles just these three depths. The size limit counts 4 bytes a pixel because
    // that is the decoded size, whatever the stored depth.
    if ((bits != 16 && bits != 24 && bits != 32) || width == 0 || height == 0
        || width * height * 4 > Picture::kMaxBytes)
        return false;

    // The image id and a colour map come before the pixels.
    const int64_t colourMapBytes =
        header.colourMapType == 1 ? int64_t{header.colourMapLength} * ((header.colourMapEntryBits + 7) / 8) : 0;
    // Colour map entries take whole bytes: 256 entries of 15 bits fill 512 bytes. The map is
    // skipped, never used, since the accepted image types store colours directly.
    if (header.idLength + colourMapBytes > 0)
        storage->seek64(header.idLength + colourMapBytes, GP::IStorage::eOriginCurrent);

    // All pixels are read before the picture is resized.
    const PixelDecoder decoder(bits, stream.byteOrder() != 1);
    std::vector<uint32_t> pixels;
    const bool complete = header.imageType == kRunLengthTrueColour
                              ? readPackets(*storage, decoder, width * height, pixels)
                              : readRows(*storage, decoder, width, height, pixels);
    if (!complete || !picture.setSize(header.width, header.height, true))
        return false;
    std::copy(pixels.begin(), pixels.end(), picture.pixels());
    // With this bit clear the first stored row is the bottom one, while row 0 of the picture is
    // the top.
    if ((header.descriptor & kTopDown) == 0)
        picture.flipVertically();

    // Decoded 24-bit pixels all have alpha 0xFF, so the flag is cleared for them without a scan.
    if (detectAlpha)
        picture.setAlpha(bits != 24 && hasTranslucentPixel(picture));
    return true;
}

}  // namespace VQ::UIA::DETAIL
