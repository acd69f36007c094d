#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// PNG pictures carrying text chunks, as a host may send them.
namespace vq::odr::renderer::testing {

inline void append_big_endian(QByteArray& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

// One chunk: its length, type, data and checksum.
inline QByteArray png_chunk(std::string_view type, const QByteArray& data)
{
    QByteArray chunk;
    append_big_endian(chunk, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type.data(), static_cast<qsizetype>(type.size())) + data;
    chunk += typed;
    append_big_endian(chunk, static_cast<std::uint32_t>(
                                 crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), typed.size())));
    return chunk;
}

// A zTXt chunk whose text inflates to `inflated` letters.
inline QByteArray compressed_text_chunk(std::size_t inflated)
{
    const QByteArray text(static_cast<qsizetype>(inflated), 'a');
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    QByteArray compressed(static_cast<qsizetype>(size), '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(text.constData()),
              static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    compressed.truncate(static_cast<qsizetype>(size));
    return png_chunk("zTXt", QByteArrayLiteral("Comment") + '\0' + '\0' + compressed);
}

// A PNG of `picture` with `chunks` inserted after its header chunk.
inline QByteArray png_with_chunks(const QImage& picture, const QByteArray& chunks)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The signature (8 bytes) and the header chunk (25).
    constexpr qsizetype after_header = 33;
    return encoded.first(after_header) + chunks + encoded.sliced(after_header);
}

// A PNG of one pixel with `count` zTXt chunks, each inflating to `inflated`
// bytes.
inline QByteArray one_pixel_png_with_text(int count, std::size_t inflated)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    const QByteArray chunk = compressed_text_chunk(inflated);
    return png_with_chunks(pixel, chunk.repeated(count));
}

}  // namespace vq::odr::renderer::testing
