/*
 * Manages a picture's pixel array and does the drawing on it. Drawing calls add the origin to
 * their coordinates in 64 bits and cut the result to drawableArea before a pixel is touched, so
 * the loops that write need no bounds checks of their own. Rectangles go through drawnArea and
 * fillArea, lines through LineProcessor, and picture copies through PictureCombiner. Colours that
 * are not simply stored are mixed by PixelRules. setSize resets the origin and clipping, so both
 * have to be set after it.
 */
#include "uia/picture.hpp"

#include "uia/line_processor.hpp"
#include "uia/picture_combiner.hpp"
#include "uia/pixel_rules.hpp"

#include <algorithm>
#include <new>

namespace VQ::UIA {
namespace {

// A rectangle of 64-bit coordinates cut to `bounds`; empty (all 0) when
// nothing is left.
GP::Rect cutTo(int64_t left, int64_t top, int64_t right, int64_t bottom, const GP::Rect& bounds)
{
    // `bounds` has 32-bit edges, so whatever survives the cut fits the casts below.
    left = std::max<int64_t>(left, bounds.left);
    top = std::max<int64_t>(top, bounds.top);
    right = std::min<int64_t>(right, bounds.right);
    bottom = std::min<int64_t>(bottom, bounds.bottom);
    if (left >= right || top >= bottom)
        return {};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
            static_cast<int32_t>(bottom)};
}

// The rectangle from (x, y) to (x + width, y + height), with negative sizes
// extending it to the left or upwards.
struct Corners {
    int64_t left, top, right, bottom;
};

// For example, x = 5 with width -3 gives left 2 and right 5. The 64-bit parameters leave room for
// an origin to be added to a 32-bit coordinate beforehand.
Corners normalised(int64_t x, int64_t y, int64_t width, int64_t height)
{
    Corners corners{x, y, x + width, y + height};
    if (corners.right < corners.left)
        std::swap(corners.left, corners.right);
    if (corners.bottom < corners.top)
        std::swap(corners.top, corners.bottom);
    return corners;
}

}  // namespace

bool Picture::allocate(int32_t width, int32_t height, bool force)
{
    if (width < 0 || height < 0)
        return false;
    // Even two sides of 2^31 - 1 give a product just below 2^64, so the limit is tested against
    // the true size.
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * sizeof(uint32_t);
    if (needed > kMaxBytes)
        return false;
    // After 100 x 100 (40000 bytes), a request for 50 x 50 keeps that array without `force` and
    // gets one of 10000 bytes with it. A forced size of 0 releases the array.
    if (needed != m_capacity && (force || needed > m_capacity)) {
        std::unique_ptr<uint32_t[]> fresh;
        if (needed != 0) {
            fresh.reset(new (std::nothrow) uint32_t[needed / sizeof(uint32_t)]);
            if (!fresh)
                return false;
        }
        // Replaced only once the new array exists, which is what keeps the old one through a
        // failed allocation. The old contents are not carried over.
        m_pixels = std::move(fresh);
        m_capacity = needed;
    }
    return m_pixels != nullptr;
}

bool Picture::setSize(int32_t width, int32_t height, bool force)
{
    if (!allocate(width, height, force)) {
        // Without an array the old size would point nowhere.
        if (!m_pixels) {
            m_width = m_height = 0;
            m_originX = m_originY = 0;
            m_clipRect = {};
        }
        return false;
    }
    m_width = width;
    m_height = height;
    // The clipping rectangle is in drawing coordinates, so it equals the whole array only because
    // the origin returns to 0 with it.
    m_originX = m_originY = 0;
    m_clipRect = {0, 0, width, height};
    m_clipRectSet = false;
    m_clipping = false;
    return true;
}

void Picture::clear(uint32_t argb)
{
    if (m_pixels)
        std::fill_n(m_pixels.get(), static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), argb);
}

void Picture::flipVertically()
{
    const std::ptrdiff_t stride = m_width;
    // Half the height is enough, as each step settles two rows: with 5 rows, 0 and 4 then 1 and 3
    // trade places and row 2 stays. An empty picture never enters the loop.
    for (int32_t row = 0; row < m_height / 2; ++row) {
        uint32_t* upper = m_pixels.get() + row * stride;
        std::swap_ranges(upper, upper + stride, m_pixels.get() + (m_height - 1 - row) * stride);
    }
}

// The clipping rectangle keeps its drawing coordinates, so moving the origin also moves the array
// area it covers.
void Picture::setOrigin(int32_t x, int32_t y)
{
    m_originX = x;
    m_originY = y;
}

void Picture::setClipRect(const GP::Rect& rect)
{
    // Array column c has drawing coordinate c - origin x. With a width of 100, an origin of 10
    // gives the range 0 to 90 and an origin of -10 gives 10 to 110. The cut uses the current
    // origin, and clipping itself is not switched on here.
    const int64_t left = std::max<int64_t>(-int64_t{m_originX}, 0);
    const int64_t top = std::max<int64_t>(-int64_t{m_originY}, 0);
    const int64_t right = int64_t{m_width} - m_originX;
    const int64_t bottom = int64_t{m_height} - m_originY;
    m_clipRect = cutTo(left, top, right, bottom, rect);
    m_clipRectSet = true;
}

GP::Rect Picture::drawableArea() const
{
    const GP::Rect whole{0, 0, m_width, m_height};
    if (!m_clipping || !m_pixels)
        return m_pixels ? whole : GP::Rect{};
    // Shifted by the origin as it is now, then cut to the array again, because the origin may have
    // changed since the rectangle was set.
    return cutTo(int64_t{m_clipRect.left} + m_originX, int64_t{m_clipRect.top} + m_originY,
                 int64_t{m_clipRect.right} + m_originX, int64_t{m_clipRect.bottom} + m_originY, whole);
}

GP::Rect Picture::drawnArea(int64_t x, int64_t y, int64_t width, int64_t height) const
{
    const Corners corners = normalised(x + m_originX, y + m_originY, width, height);
    return cutTo(corners.left, corners.top, corners.right, corners.bottom, drawableArea());
}

// Takes array coordinates and ignores origin and clipping, so with a non-zero origin it does not
// read the pixel that setPixel writes for the same x and y.
uint32_t Picture::getPixel(int32_t x, int32_t y) const
{
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void Picture::setPixel(int32_t x, int32_t y, uint32_t argb)
{
    // The 1 x 1 rectangle comes back either empty or as the one array pixel to draw, which covers
    // origin, clipping and a missing array together.
    const GP::Rect area = drawnArea(x, y, 1, 1);
    if (area.isEmpty())
        return;
    uint32_t& pixel = m_pixels[static_cast<std::size_t>(area.top) * static_cast<std::size_t>(m_width)
                               + static_cast<std::size_t>(area.left)];
    pixel = PixelRules::drawPoint(argb, pixel, m_opaqueTarget);
}

void Picture::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb)
{
    const GP::Rect area = drawableArea();
    if (area.isEmpty())
        return;
    LineProcessor<DrawPixelProcessor> line({m_pixels.get(), m_width, argb, m_opaqueTarget});
    // The end points are passed uncut, with the drawable area beside them, so that cutting does
    // not change the line's slope.
    line.run(int64_t{x0} + m_originX, int64_t{y0} + m_originY, int64_t{x1} + m_originX, int64_t{y1} + m_originY, area);
}

// The area must not be empty. An alpha of 255 overwrites the pixels; the callers drop alpha 0,
// which leaves 1 to 254 for the blending loop.
void Picture::fillArea(const GP::Rect& area, uint32_t argb)
{
    const std::ptrdiff_t stride = m_width;
    const auto width = static_cast<std::size_t>(area.width());
    if (PixelRules::alphaOf(argb) == 255) {
        // Whole rows are one run.
        if (area.left == 0 && area.right == m_width) {
            std::fill_n(m_pixels.get() + area.top * stride, width * static_cast<std::size_t>(area.height()), argb);
            return;
        }
        for (int32_t y = area.top; y < area.bottom; ++y)
            std::fill_n(m_pixels.get() + y * stride + area.left, width, argb);
        return;
    }
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint32_t* row = m_pixels.get() + y * stride + area.left;
        for (std::size_t i = 0; i < width; ++i)
            row[i] = PixelRules::drawPartial(argb, row[i], m_opaqueTarget);
    }
}

void Picture::fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb)
{
    if (PixelRules::alphaOf(argb) == 0)
        return;
    const GP::Rect area = drawnArea(x, y, width, height);
    if (!area.isEmpty())
        fillArea(area, argb);
}

void Picture::drawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb)
{
    if (PixelRules::alphaOf(argb) == 0)
        return;
    const auto [left, top, right, bottom] = normalised(x, y, width, height);
    const int64_t w = right - left;
    const int64_t h = bottom - top;
    if (w == 0 || h == 0)
        return;
    // Each outline pixel once: top and bottom rows, then the sides between.
    const auto edge = [&](int64_t ex, int64_t ey, int64_t ew, int64_t eh) {
        const GP::Rect area = drawnArea(ex, ey, ew, eh);
        if (!area.isEmpty())
            fillArea(area, argb);
    };
    // The conditions below keep thin shapes from repeating pixels: height 1 is just the top row,
    // and width 1 has a single side.
    edge(left, top, w, 1);
    if (h > 1)
        edge(left, bottom - 1, w, 1);
    if (h > 2) {
        edge(left, top + 1, 1, h - 2);
        if (w > 1)
            edge(right - 1, top + 1, 1, h - 2);
    }
}

void Picture::putPicture(int32_t x, int32_t y, const Picture& source, int32_t frame, const GP::Rect* sourceRect)
{
    if (!source.pixels())
        return;
    const int64_t sourceWidth = source.width();
    const int64_t sourceHeight = source.height();
    int64_t left = sourceRect ? sourceRect->left : 0;
    int64_t top = sourceRect ? sourceRect->top : 0;
    int64_t right = sourceRect ? sourceRect->right : sourceWidth;
    int64_t bottom = sourceRect ? sourceRect->bottom : sourceHeight;

    const int32_t frames = source.frameCount();
    if (frames > 1) {
        // Frame numbers out of range select the first or last frame.
        const int64_t index = std::clamp(frame, 0, frames - 1);
        if (source.frameLayout() == kFramesStacked) {
            const int64_t frameHeight = sourceHeight / frames;
            // With 4 stacked frames in a height of 64, frame 2 covers rows 32 to 48; a source
            // rectangle with rows 0 to 8 becomes rows 32 to 40.
            top += index * frameHeight;
            bottom = sourceRect ? bottom + index * frameHeight : top + frameHeight;
        } else {
            const int64_t frameWidth = sourceWidth / frames;
            left += index * frameWidth;
            right = sourceRect ? right + index * frameWidth : left + frameWidth;
        }
        if (left >= sourceWidth || top >= sourceHeight)
            return;
    }

    // Only the source's own pixels are read: what is cut from the start of
    // the area moves the destination with it.
    int64_t destX = int64_t{x} + m_originX;
    int64_t destY = int64_t{y} + m_originY;
    // A source area starting at column -3 and aimed at column 10 is read from column 0 and lands
    // at column 13.
    if (left < 0) {
        destX -= left;
        left = 0;
    }
    if (top < 0) {
        destY -= top;
        top = 0;
    }
    right = std::min(right, sourceWidth);
    bottom = std::min(bottom, sourceHeight);
    if (left >= right || top >= bottom)
        return;

    const GP::Rect drawn = cutTo(destX, destY, destX + (right - left), destY + (bottom - top), drawableArea());
    if (drawn.isEmpty())
        return;
    // What the target cut off at the start is skipped in the source too: a destination at -5
    // starts drawing at 0, so reading begins 5 columns further in.
    left += drawn.left - destX;
    top += drawn.top - destY;
    const GP::Rect area{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + drawn.width()),
                        static_cast<int32_t>(top + drawn.height())};
    // Both rectangles now have the same size and lie inside their arrays, as combine requires; it
    // also handles a picture put onto itself.
    PictureCombiner<PictureCombinerFunctors::CopySource>(*this).combine(source, area, drawn.left, drawn.top);
}

}  // namespace VQ::UIA
