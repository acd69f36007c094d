#pragma once

#include "gp/geometry/rect.hpp"

#include <cstdint>
#include <iosfwd>

// The pixel data formats of the maker's device displays. Bit 0x40 marks a
// run-length coded format; its base format is the code without that bit.
// Two-byte values are written high byte first.
namespace VQ::Kestrel2::Display {

enum DataFormat : std::uint8_t {
    kMonoColumns = 0,  // "MONO-C": a byte is 8 pixels of one column
    kMonoRows = 1,     // "MONO-R": a byte is 8 pixels of one row
    kCustom = 9,       // no encoding
    kXRGB8 = 16,       // "RGB-8": FF, R, G, B
    kRGBX8 = 17,       // "RGB-8": R, G, B, FF
    kARGB8 = 18,
    kRGBA8 = 19,
    kXBGR8 = 20,  // "BGR-8": FF, B, G, R
    kBGRX8 = 21,  // "BGR-8": B, G, R, FF
    kABGR8 = 22,
    kBGRA8 = 23,
    kRGB5R = 24,
    kRGB5L = 25,
    kARGB5 = 26,
    kRGBA5 = 27,
    kBGR5R = 28,
    kBGR5L = 29,
    kABGR5 = 30,
    kBGRA5 = 31,
    kRGB565 = 32,
    kBGR565 = 33,
    kRGB8RLE = 0x50,    // run-length stream of RGB-8 (16) units
    kRGB565RLE = 0x60,  // run-length stream of two-pixel RGB-565 units
    kBGR565RLE = 0x61,  // run-length stream of two-pixel BGR-565 units
};

constexpr std::uint8_t kRunLengthFlag = 0x40;

// Bytes and pixels per unit and whether the format carries alpha; false
// (0 bytes, 1 pixel) for codes without an encoding, Custom included.
bool formatLayout(DataFormat format, unsigned& bytesPerUnit, unsigned& pixelsPerUnit, bool& hasAlpha);

// Writes one pixel in base format (format & 0xBF) at `out` and advances it
// by 4 or 2 bytes; writes nothing for codes outside 16-33.
void convertPixel(std::uint32_t argb, DataFormat format, std::uint8_t*& out);

// Widens the rectangle to what the format can transfer: whole bytes of the
// mono formats, even left edges and widths of the two-byte formats.
void alignRect(GP::Rect& rect, DataFormat format);

// Widens top and bottom to multiples of 8 (except for the full 128 x 64
// rectangle) and sets `byteCount` to the MONO-C data size of the result.
void alignMonoRect(GP::Rect& rect, int& byteCount);

// "RGB-565", ...; "unknown (0x..)" for codes without a name.
void dataFormatName(std::ostream& out, DataFormat format);

}  // namespace VQ::Kestrel2::Display
