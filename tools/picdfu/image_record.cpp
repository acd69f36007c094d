/*
 * Builds the parts of an image BLOB in memory. appendImage turns one picture into a record: a
 * transfer header, the encoded pixels and an end-of-update command. composeBlob puts a 12-byte
 * header and a directory of 8 bytes per record in front of all records. blobSize computes the same
 * total beforehand and refuses one beyond 32 bits; composeBlob itself does not check, so it has to
 * be asked first.
 */
#include "picdfu/image_record.hpp"

#include "dfutool/image/firmware_suffix.hpp"
#include "kestrel2/display/bulk_commands.hpp"
#include "kestrel2/display/picture_encoding.hpp"
#include "uia/picture.hpp"

#include <algorithm>

namespace picdfu {
namespace {

namespace Display = VQ::Kestrel2::Display;

// The low byte is zero, so adding the version's low byte changes no other byte.
constexpr std::uint32_t kBlobMagic = 0x696D4200;

// `picture` widened to `width` columns, each new pixel a copy of the last one
// of its row, so that the encoder never reads outside the pixels.
bool widen(const VQ::UIA::Picture& picture, std::int32_t width, VQ::UIA::Picture& wide)
{
    const std::int32_t height = picture.height();
    if (!wide.setSize(width, height, true))
        return false;
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows follow each other without gaps. The index is widened before the multiplication, so
        // large pictures do not overflow 32 bits.
        const std::uint32_t* source = picture.pixels() + static_cast<std::size_t>(y) * picture.width();
        std::uint32_t* target = wide.pixels() + static_cast<std::size_t>(y) * width;
        std::copy(source, source + picture.width(), target);
        // Reads the last pixel of the row, so the picture must be at least one column wide;
        // appendImage has checked that.
        std::fill(target + picture.width(), target + width, source[picture.width() - 1]);
    }
    return true;
}

void putLittleEndian32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    // Shifting makes the byte order independent of the host: 0x1234 is stored as 34 12 00 00. The
    // four bytes must already exist.
    for (int index = 0; index < 4; ++index)
        bytes[at + index] = static_cast<std::uint8_t>(value >> (8 * index));
}

}  // namespace

Bytes appendImage(Display::DataFormat format, const VQ::UIA::Picture& picture, std::uint8_t display)
{
    // An empty result means failure here and below, as a finished record has at least its header.
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    VQ::GP::Rect rect{0, 0, picture.width(), picture.height()};
    // The format may need a wider rectangle than the picture has, and the missing columns are then
    // filled by widen().
    Display::alignRect(rect, format);
    const std::int32_t width = rect.width();
    const std::int32_t height = rect.height();

    VQ::UIA::Picture wide;
    const VQ::UIA::Picture* source = &picture;
    if (width > picture.width()) {
        if (!widen(picture, width, wide))
            return {};
        source = &wide;
    }

    // Four bytes per pixel plus 84 more: a 10 by 10 picture gets (100 + 21) * 4 = 484.
    const std::size_t size = (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 21) * 4;
    Bytes record(size);
    std::uint8_t* cursor =
        Display::makeTransferHeader(record.data(), display, 0, 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), format);
    // The end command is written behind the pixels, so its bytes are kept out of the encoder's
    // room.
    const auto room = static_cast<unsigned>(size - Display::kTransferHeaderSize - Display::kEndOfUpdateCommandSize);
    if (!Display::encodePicture(*source, 0, 0, width, height, format, cursor, room, nullptr))
        return {};
    cursor = Display::makeEndOfUpdateCommand(cursor, display);
    record.resize(static_cast<std::size_t>(cursor - record.data()));
    // The buffer was sized for the worst case of the encoding; all records
    // are kept until the BLOB is built.
    record.shrink_to_fit();
    return record;
}

std::optional<std::uint32_t> blobSize(std::size_t recordCount, std::uint64_t recordBytes)
{
    constexpr std::uint64_t kLargest = 0xFFFFFFFFU;
    // The first test keeps the subtraction in the second from going below zero, and no sum is
    // formed that could overflow.
    if (recordCount > (kLargest - 12) / 8 || recordBytes > kLargest - 12 - 8 * std::uint64_t(recordCount))
        return std::nullopt;
    return static_cast<std::uint32_t>(12 + 8 * std::uint64_t(recordCount) + recordBytes);
}

Bytes composeBlob(std::uint8_t versionLowByte, const std::vector<Bytes>& records)
{
    // Two records of 40 and 60 bytes: the directory ends at 12 + 16 = 28, its entries are (28, 40)
    // and (68, 60), and the BLOB has 128 bytes.
    const std::size_t directoryEnd = 12 + 8 * records.size();
    std::size_t size = directoryEnd;
    for (const Bytes& record : records)
        size += record.size();
    Bytes blob;
    // Includes room for the suffix, so that it can be appended without another allocation.
    blob.reserve(size + dfutool::kSuffixSize);
    blob.resize(directoryEnd);
    putLittleEndian32(blob, 8, static_cast<std::uint32_t>(records.size()));
    for (std::size_t index = 0; index < records.size(); ++index) {
        // The current size is the record's offset, so it has to be stored before the record is
        // inserted.
        putLittleEndian32(blob, 12 + 8 * index, static_cast<std::uint32_t>(blob.size()));
        putLittleEndian32(blob, 16 + 8 * index, static_cast<std::uint32_t>(records[index].size()));
        blob.insert(blob.end(), records[index].begin(), records[index].end());
    }
    // The total is known once all records are in. It does not count a suffix added later.
    putLittleEndian32(blob, 4, static_cast<std::uint32_t>(blob.size()));
    putLittleEndian32(blob, 0, kBlobMagic + versionLowByte);
    return blob;
}

}  // namespace picdfu
