#pragma once

#include "gp/geometry/rect.hpp"

#include <cstdint>

namespace VQ::UIA {
class Picture;
}

namespace VQ::LUA {

// A rectangle of a picture, as scripts hand it to display.window and
// Picture:putPicture. It always lies inside the picture as the picture was
// when the slice was made; the Lua state keeps the picture alive as long as
// the slice. Users of a slice still check it against the picture's present
// size, which a script may have made smaller since.
struct Slice {
    // The part of `rect` that lies in the picture; a slice of nil has no picture.
    Slice(UIA::Picture const* picture, GP::Rect const& rect);
    // The same for the rectangle given by its corner and size.
    Slice(UIA::Picture const* picture, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);

    bool isEmpty() const { return picture == nullptr || width == 0 || height == 0; }
    GP::Rect rect() const;

    UIA::Picture const* picture = nullptr;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

}  // namespace VQ::LUA
