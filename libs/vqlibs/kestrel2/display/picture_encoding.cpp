/*
 * Reads a rectangle of a picture through PixelArea and turns it into mono bytes, plain pixels or a
 * run-length stream. PixelArea::of is the one place where drawing coordinates become array
 * coordinates and where bounds are checked, so the encoders behind it index without further
 * checks, apart from the row limit in encodeMonoRows. The mono encoders append to a vector, while
 * encodePicture writes into a fixed buffer and moves the caller's cursor only on success.
 */
#include "kestrel2/display/picture_encoding.hpp"

#include "kestrel2/display/run_length_stream.hpp"
#include "uia/picture.hpp"

#include <cstring>
#include <optional>

namespace VQ::Kestrel2::Display {

namespace {

// The pixels of a rectangle, in array coordinates inside the picture.
class PixelArea {
public:
    // The area of (x, y, width, height) in drawing coordinates, when it lies
    // inside the picture's array; an empty area for a size of 0 or less.
    static std::optional<PixelArea> of(const UIA::Picture& picture, std::int64_t x, std::int64_t y,
                                       std::int64_t width, std::int64_t height)
    {
        // Sizes are tested before the position, so an empty rectangle is accepted even when it
        // lies outside the picture.
        if (width <= 0 || height <= 0)
            return PixelArea(picture, 0, 0, 0, 0);
        // The sums are 64-bit, so adding the origin or the size to int coordinates cannot wrap
        // past the bounds check.
        const std::int64_t left = x + picture.originX(), top = y + picture.originY();
        if (left < 0 || top < 0 || left + width > picture.width() || top + height > picture.height()
            || !picture.pixels())
            return std::nullopt;
        return PixelArea(picture, left, top, width, height);
    }

    // The width alone decides, because of() turns an empty size in either direction into 0 by 0.
    bool empty() const { return m_width == 0; }
    std::int64_t width() const { return m_width; }
    std::int64_t height() const { return m_height; }
    std::uint32_t at(std::int64_t column, std::int64_t row) const
    {
        // With a stride of 100, left 10 and top 5, at(2, 1) reads index 6 * 100 + 12 = 612.
        return m_pixels[(m_top + row) * m_stride + m_left + column];
    }

private:
    PixelArea(const UIA::Picture& picture, std::int64_t left, std::int64_t top, std::int64_t width,
              std::int64_t height)
        : m_pixels(picture.pixels()), m_stride(picture.width()), m_left(left), m_top(top), m_width(width),
          m_height(height)
    {
    }

    // Borrowed from the picture, which must outlive the area.
    const std::uint32_t* m_pixels;
    std::int64_t m_stride, m_left, m_top, m_width, m_height;
};

// Tests the top bit of the chosen byte, so values below 128 count as black; channel 2 looks at bit
// 23. The channel must be 0 to 3, which both mono encoders check first, or the shift would exceed
// the 32 bits.
bool isBlack(std::uint32_t argb, unsigned channel)
{
    return ((argb >> (8 * channel + 7)) & 1) == 0;
}

bool encodePlain(const PixelArea& area, DataFormat format, std::uint8_t*& cursor, unsigned capacity)
{
    unsigned bytesPerUnit = 0, pixelsPerUnit = 1;
    bool hasAlpha = false;
    formatLayout(format, bytesPerUnit, pixelsPerUnit, hasAlpha);
    const std::uint64_t bytes = std::uint64_t(area.width()) * area.height() * bytesPerUnit;
    // Padding applies to the whole block, not to each row: 3 by 3 pixels of two bytes make 18
    // bytes, padded to 20. The padded size is what must fit, and it is checked before the first
    // write.
    const std::uint64_t padded = (bytes + 3) & ~std::uint64_t{3};
    if (padded > capacity)
        return false;
    std::uint8_t* out = cursor;
    for (std::int64_t row = 0; row < area.height(); ++row) {
        for (std::int64_t column = 0; column < area.width(); ++column)
            convertPixel(area.at(column, row), format, out);
    }
    std::memset(out, 0, padded - bytes);
    cursor = out + (padded - bytes);
    return true;
}

// Needs a non-empty area, and an even width for two-pixel units: unitsPerRow is a divisor below
// and must not be 0. A failure midway may leave bytes in the buffer, but the cursor stays where it
// was.
bool encodeRunLength(const PixelArea& area, const std::optional<PixelArea>& previous, DataFormat format,
                     std::uint8_t*& cursor, unsigned capacity)
{
    const std::int64_t unitPixels = format == kRGB8RLE ? 1 : 2;
    const std::int64_t unitsPerRow = area.width() / unitPixels;
    const std::int64_t units = unitsPerRow * area.height();
    // Units are numbered across rows, so a run can continue from one row into the next. With a
    // width of 6 and two-pixel units, unit 4 is row 1, column 2. The key holds the raw ARGB
    // values, left pixel in the upper half; equal keys thus mean equal encoded bytes, which a
    // repeat record depends on.
    const auto keyOf = [&](const PixelArea& pixels, std::int64_t unit) {
        const std::int64_t row = unit / unitsPerRow, column = unit % unitsPerRow * unitPixels;
        std::uint64_t key = pixels.at(column, row);
        if (unitPixels == 2)
            key = key << 32 | pixels.at(column + 1, row);
        return key;
    };
    // The bounds test lets the loop ask about the unit after the last one, which counts as
    // changed. A lone unchanged unit between changed ones is sent again: it costs 4 bytes, while a
    // skip record and the literal record reopened after it would cost 8.
    const auto unchanged = [&](std::int64_t unit) {
        return previous && unit < units && keyOf(area, unit) == keyOf(*previous, unit);
    };

    // Records consist of 4-byte words, so the limit is rounded down: a capacity of 10 leaves 8
    // usable bytes.
    RunLengthStream stream(cursor, capacity & ~3u);
    for (std::int64_t unit = 0; unit < units; ++unit) {
        // An unchanged unit continues a skip, or starts one when its
        // successor is unchanged too.
        if (unchanged(unit) && (stream.skipping() || unchanged(unit + 1))) {
            if (!stream.skipUnit())
                return false;
            continue;
        }
        const std::uint64_t key = keyOf(area, unit);
        // Both kinds of unit fill these 4 bytes exactly: one four-byte pixel or two two-byte
        // pixels.
        std::uint8_t bytes[4];
        std::uint8_t* out = bytes;
        if (unitPixels == 1) {
            convertPixel(static_cast<std::uint32_t>(key), kXRGB8, out);
        } else {
            const DataFormat base = format == kRGB565RLE ? kRGB565 : kBGR565;
            convertPixel(static_cast<std::uint32_t>(key >> 32), base, out);
            convertPixel(static_cast<std::uint32_t>(key), base, out);
        }
        if (!stream.addUnit(key, bytes))
            return false;
    }
    // finish() has to run first, since it closes the open record and adds the end record. A stream
    // of nothing but skips is then refused.
    if (!stream.finish() || !stream.wroteUnits())
        return false;
    cursor += stream.size();
    return true;
}

}  // namespace

bool encodeMonoColumns(const UIA::Picture& picture, unsigned channel, const GP::Rect& rect,
                       std::vector<std::uint8_t>& out)
{
    // Division drops partial bands: top 3 and bottom 12 give band 0 alone, while a rectangle
    // already widened to 0 and 16 gives bands 0 and 1.
    const std::int64_t firstBand = rect.top / 8, endBand = rect.bottom / 8;
    if (channel > 3)
        return false;
    if (endBand <= firstBand || rect.right <= rect.left)
        return true;
    const auto area = PixelArea::of(picture, rect.left, firstBand * 8, std::int64_t{rect.right} - rect.left,
                                    (endBand - firstBand) * 8);
    if (!area)
        return false;
    for (std::int64_t band = 0; band < endBand - firstBand; ++band) {
        for (std::int64_t column = 0; column < area->width(); ++column) {
            std::uint8_t byte = 0;
            for (int k = 0; k < 8; ++k) {
                // The top row goes to the lowest bit: black pixels in rows 0 and 3 of a band give
                // 0x09.
                if (isBlack(area->at(column, band * 8 + k), channel))
                    byte |= static_cast<std::uint8_t>(1u << k);
            }
            out.push_back(byte);
        }
    }
    return true;
}

bool encodeMonoRows(const UIA::Picture& picture, unsigned channel, const GP::Rect& rect,
                    std::vector<std::uint8_t>& out)
{
    // The channel is checked before the size, so a bad channel fails even for an empty rectangle.
    if (channel > 3)
        return false;
    if (rect.bottom <= rect.top || rect.right <= rect.left)
        return true;
    const auto area =
        PixelArea::of(picture, rect.left, rect.top, std::int64_t{rect.right} - rect.left, rect.bottom - rect.top);
    if (!area)
        return false;
    // Pixels right of the rectangle that still lie in the row are read too.
    const std::int64_t rowEnd = picture.width() - (std::int64_t{rect.left} + picture.originX());
    for (std::int64_t row = 0; row < area->height(); ++row) {
        for (std::int64_t x = 0; x < area->width(); x += 8) {
            std::uint8_t byte = 0;
            // With a picture 20 wide, origin 0, left 8 and a rectangle width of 10, rowEnd is 12.
            // The second byte then reads x = 8 to 11, two pixels beyond the rectangle, and its low
            // four bits stay clear.
            for (int k = 0; k < 8 && x + k < rowEnd; ++k) {
                if (isBlack(area->at(x + k, row), channel))
                    byte |= static_cast<std::uint8_t>(0x80u >> k);
            }
            out.push_back(byte);
        }
    }
    return true;
}

bool encodePicture(const UIA::Picture& picture, int x, int y, int width, int height, DataFormat format,
                   std::uint8_t*& cursor, unsigned capacity, const UIA::Picture* previous)
{
    const bool runLength = (format & kRunLengthFlag) != 0;
    if (format == kMonoColumns || format == kMonoRows
        || (runLength && format != kRGB8RLE && format != kRGB565RLE && format != kBGR565RLE))
        return false;
    if (!runLength) {
        // Codes such as kCustom succeed with the cursor unmoved, so true does not imply that data
        // were written.
        if (format < kXRGB8 || format > kBGR565)
            return true;  // no pixel data in these formats
        const auto area = PixelArea::of(picture, x, y, width, height);
        return area && encodePlain(*area, format, cursor, capacity);
    }

    // The parity test uses the drawing coordinate x, before the picture's origin is added.
    if (format != kRGB8RLE && (x % 2 != 0 || width % 2 != 0))
        return false;
    const auto area = PixelArea::of(picture, x, y, width, height);
    // Empty areas are refused here, unlike in the plain formats, where they succeed with 0 bytes.
    if (!area || area->empty())
        return false;
    std::optional<PixelArea> previousArea;
    if (previous) {
        if (previous->width() != picture.width() || previous->height() != picture.height())
            return false;
        // The earlier picture is addressed through its own origin, so its rectangle can fall
        // outside the array even though both sizes match.
        previousArea = PixelArea::of(*previous, x, y, width, height);
        if (!previousArea)
            return false;
    }
    return encodeRunLength(*area, previousArea, format, cursor, capacity);
}

}  // namespace VQ::Kestrel2::Display
