#include "display/assets/png_text_chunks.hpp"

#include <QFile>

#include <cstdint>
#include <cstring>
#include <system_error>

namespace vq::odr::renderer {
namespace {

constexpr char png_signature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 signature_size = 8;
// A chunk's length and type before its data, its checksum after.
constexpr qint64 header_size = 8;
constexpr qint64 checksum_size = 4;
constexpr std::uint32_t longest_chunk = 0x7FFFFFFF;

bool isText(const char* type)
{
    return std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0 ||
           std::memcmp(type, "iTXt", 4) == 0;
}

// Calls `chunk(offset, size, isText)` for each whole chunk after the
// signature, up to the end chunk or the first chunk that is cut short or
// malformed, which the reader then finds as it is.
template <typename Chunk>
void eachChunk(QFile& file, Chunk chunk)
{
    const qint64 size = file.size();
    qint64 at = signature_size;
    char header[header_size];
    while (file.seek(at) && file.read(header, header_size) == header_size) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(header);
        const std::uint32_t length = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                     std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
        const qint64 whole = header_size + qint64{length} + checksum_size;
        if (length > longest_chunk || whole > size - at) {
            return;
        }
        chunk(at, whole, isText(header + 4));
        if (std::memcmp(header + 4, "IEND", 4) == 0) {
            return;
        }
        at += whole;
    }
}

}  // namespace

std::optional<QByteArray> pngWithoutText(const std::filesystem::path& path)
{
    // What is no regular file, as a pipe, is left to the reader whole: it
    // cannot be read twice.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly) || file.read(signature_size) != QByteArray(png_signature, signature_size)) {
        return std::nullopt;
    }
    qint64 textBytes = 0;
    eachChunk(file, [&textBytes](qint64, qint64 size, bool text) { textBytes += text ? size : 0; });
    if (textBytes == 0) {
        return std::nullopt;
    }
    QByteArray kept;
    kept.reserve(file.size() - textBytes);
    // The copied chunks end here; what follows the last whole chunk comes too.
    qint64 copied = 0;
    eachChunk(file, [&](qint64 offset, qint64 size, bool text) {
        if (text) {
            file.seek(copied);
            kept += file.read(offset - copied);
            copied = offset + size;
        }
    });
    file.seek(copied);
    kept += file.readAll();
    return kept;
}

}  // namespace vq::odr::renderer
