/*
 * Supplies the default behaviour behind incremental picture writes: it compares two pictures pixel
 * by pixel, reduces the difference to one bounding rectangle and hands that to the virtual
 * writePicture on channel 0. An implementation therefore gets incremental updates by providing
 * writePicture alone.
 */
#include "kestrel2/display/lcd_display.hpp"

#include "uia/picture.hpp"

#include <algorithm>
#include <optional>

namespace VQ::Kestrel2::Interfaces {

namespace {

// The smallest rectangle (array coordinates) holding every differing pixel.
std::optional<GP::Rect> differingArea(const UIA::Picture& picture, const UIA::Picture& previous)
{
    const std::uint32_t* now = picture.pixels();
    const std::uint32_t* before = previous.pixels();
    // Without pixels on either side there is no area, which the caller reports as success with
    // nothing written.
    if (!now || !before)
        return std::nullopt;
    std::optional<GP::Rect> area;
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width());
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            if (now[row + x] == before[row + x])
                continue;
            if (!area) {
                area = GP::Rect{x, y, x + 1, y + 1};
            } else {
                area->left = std::min(area->left, x);
                area->right = std::max(area->right, x + 1);
                // Rows are visited downwards, so the first hit fixes the top and the latest one is
                // the bottom.
                area->bottom = y + 1;
            }
        }
    }
    return area;
}

}  // namespace

bool LCDDisplay::writePictureIncremental(std::uint32_t display, const UIA::Picture& picture, const GP::Rect* rect,
                                         const UIA::Picture* previous)
{
    if (!previous)
        return writePicture(display, picture, 0, rect);
    // This must come before the comparison, which indexes both arrays with the first picture's
    // width and height.
    if (picture.width() != previous->width() || picture.height() != previous->height())
        return true;
    std::optional<GP::Rect> area = differingArea(picture, *previous);
    if (!area)
        return true;
    if (rect) {
        *area = area->getIntersection(*rect);
        if (area->isEmpty())
            return true;
    }
    return writePicture(display, picture, 0, &*area);
}

bool LCDDisplay::writeRawData(const std::uint8_t* /*data*/, std::uint32_t /*length*/)
{
    return false;
}

}  // namespace VQ::Kestrel2::Interfaces
