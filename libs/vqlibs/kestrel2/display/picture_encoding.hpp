#pragma once

#include "gp/geometry/rect.hpp"
#include "kestrel2/display/data_format.hpp"

#include <cstdint>
#include <vector>

namespace VQ::UIA {
class Picture;
}

// Turns a rectangle of a 32-bit ARGB picture into display data. Rectangles
// are in the picture's drawing coordinates: (x, y) is array pixel
// (x + origin x, y + origin y). A rectangle that does not lie inside the
// pixel array is refused (nothing is written, the result is false).
namespace VQ::Kestrel2::Display {

// MONO-C: for every band of 8 rows from top / 8 up to bottom / 8, one byte
// per column from left to right; bit k (bit 0 = the band's top row) is set
// when bit 7 of byte `channel` of the pixel (0 = B, 1 = G, 2 = R, 3 = A) is
// clear. The bytes are appended to `out`.
bool encodeMonoColumns(const UIA::Picture& picture, unsigned channel, const GP::Rect& rect,
                       std::vector<std::uint8_t>& out);

// MONO-R: for every row, for x = left, left + 8, ... below right, one byte
// whose bit 7 - k is set when bit 7 of byte `channel` of pixel x + k is
// clear; pixels past the end of the picture's row leave their bit clear.
bool encodeMonoRows(const UIA::Picture& picture, unsigned channel, const GP::Rect& rect,
                    std::vector<std::uint8_t>& out);

// Encodes the rectangle (x, y, width, height) of `picture` into the buffer
// that starts at `cursor` and holds `capacity` bytes, and advances `cursor`
// past the data. Plain formats are converted row by row and padded with
// zero bytes to a multiple of 4; the run-length formats write a run-length
// stream (two-pixel units for 0x60 and 0x61, whose x and width must be
// even), complete without `previous`, otherwise incremental: units equal to
// those of `previous` (same size as `picture`) are skipped. False, with
// `cursor` unchanged, when the data do not fit, for the mono formats and
// unknown run-length codes, and for a run-length stream without any unit
// (an empty rectangle, or nothing changed).
bool encodePicture(const UIA::Picture& picture, int x, int y, int width, int height, DataFormat format,
                   std::uint8_t*& cursor, unsigned capacity, const UIA::Picture* previous);

}  // namespace VQ::Kestrel2::Display
