/*
 * Cuts a requested rectangle down to the picture it refers to, once, when the slice is made. Both
 * constructors store an unsigned corner and size, which rect turns back into edges.
 */
#include "displaytool/lua_slice.hpp"

#include "uia/picture.hpp"

#include <algorithm>

namespace VQ::LUA {

Slice::Slice(UIA::Picture const* picture, GP::Rect const& rect) : picture(picture)
{
    // Without a picture the members keep their zeros and isEmpty is true.
    if (!picture)
        return;
    const std::int64_t w = picture->width();
    const std::int64_t h = picture->height();
    // A negative corner is cut off like any other part outside the picture.
    const std::int64_t left = std::clamp<std::int64_t>(rect.left, 0, w);
    const std::int64_t top = std::clamp<std::int64_t>(rect.top, 0, h);
    x = std::uint32_t(left);
    y = std::uint32_t(top);
    // For a picture 100 wide, edges -10 and 30 give x = 0 and width 30. Reversed edges give 0, not
    // a negative size.
    width = std::uint32_t(std::max<std::int64_t>(std::min<std::int64_t>(rect.right, w) - left, 0));
    height = std::uint32_t(std::max<std::int64_t>(std::min<std::int64_t>(rect.bottom, h) - top, 0));
}

Slice::Slice(UIA::Picture const* picture, std::uint32_t x, std::uint32_t y, std::uint32_t width,
             std::uint32_t height)
    : picture(picture)
{
    if (!picture)
        return;
    const auto w = std::uint32_t(std::max(picture->width(), 0));
    const auto h = std::uint32_t(std::max(picture->height(), 0));
    this->x = std::min(x, w);
    this->y = std::min(y, h);
    // Compares with the room left, since x + width could wrap: x = 90 and width = 50 in 100
    // columns give 10.
    this->width = std::min(width, w - this->x);
    this->height = std::min(height, h - this->y);
}

GP::Rect Slice::rect() const
{
    return {std::int32_t(x), std::int32_t(y), std::int32_t(x + width), std::int32_t(y + height)};
}

}  // namespace VQ::LUA
