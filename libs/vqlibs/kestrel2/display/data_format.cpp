/*
 * Describes the pixel formats, converts single ARGB pixels to their bytes and widens rectangles to
 * what a format can address. Layout and name queries both go through infoOf, so they agree on
 * which codes are known. convertPixel works on its own switch instead, which has to be kept in
 * step with the table by hand. The functions share only constant tables, and results go out
 * through reference parameters or the stream.
 */
#include "kestrel2/display/data_format.hpp"

#include <cstdio>
#include <ostream>

namespace VQ::Kestrel2::Display {

namespace {

// For the two-byte run-length formats this describes a single pixel (2 bytes, 1 pixel), not the
// two-pixel unit of their stream.
struct FormatInfo {
    const char* name;
    std::uint8_t bytesPerUnit;
    std::uint8_t pixelsPerUnit;
    bool hasAlpha;
};

// Codes 16 to 33.
constexpr FormatInfo kPlainFormats[] = {
    {"RGB-8", 4, 1, false},   {"RGB-8", 4, 1, false},   {"ARGB-8", 4, 1, true},  {"RGBA-8", 4, 1, true},
    {"BGR-8", 4, 1, false},   {"BGR-8", 4, 1, false},   {"ABGR-8", 4, 1, true},  {"BGRA-8", 4, 1, true},
    {"RGB-5R", 2, 1, false},  {"RGB-5L", 2, 1, false},  {"ARGB-5", 2, 1, true},  {"RGBA-5", 2, 1, true},
    {"BGR-5R", 2, 1, false},  {"BGR-5L", 2, 1, false},  {"ABGR-5", 2, 1, true},  {"BGRA-5", 2, 1, true},
    {"RGB-565", 2, 1, false}, {"BGR-565", 2, 1, false},
};

// The returned pointer refers to static data and stays valid; it is null for codes without an
// entry.
const FormatInfo* infoOf(DataFormat format)
{
    static constexpr FormatInfo kMonoC{"MONO-C", 1, 8, false};
    static constexpr FormatInfo kMonoR{"MONO-R", 1, 8, false};
    static constexpr FormatInfo kRGB8RLEInfo{"RGB-8-RLE", 4, 1, false};
    static constexpr FormatInfo kRGB565RLEInfo{"RGB-565-RLE", 2, 1, false};
    static constexpr FormatInfo kBGR565RLEInfo{"BGR-565-RLE", 2, 1, false};
    switch (format) {
    case kMonoColumns:
        return &kMonoC;
    case kMonoRows:
        return &kMonoR;
    case kRGB8RLE:
        return &kRGB8RLEInfo;
    case kRGB565RLE:
        return &kRGB565RLEInfo;
    case kBGR565RLE:
        return &kBGR565RLEInfo;
    default:
        // The table is indexed by the distance from kXRGB8, so its rows must keep the order of the
        // enum: kRGB565 (32) reads row 16. The range check keeps the index within the 18 rows.
        if (format >= kXRGB8 && format <= kBGR565)
            return &kPlainFormats[format - kXRGB8];
        return nullptr;
    }
}

// Rounds towards minus infinity, which plain integer division would not do for negative values: 13
// gives 8, -13 gives -((13 + 7) / 8 * 8) = -16, and -8 stays -8.
int floorTo8(int value)
{
    return value >= 0 ? value - value % 8 : -((-value + 7) / 8 * 8);
}

// Mirrors floorTo8 around zero: 13 becomes -floorTo8(-13) = 16.
int ceilTo8(int value)
{
    return -floorTo8(-value);
}

void put16(std::uint8_t*& out, unsigned value)
{
    *out++ = static_cast<std::uint8_t>(value >> 8);
    *out++ = static_cast<std::uint8_t>(value);
}

void put32(std::uint8_t*& out, unsigned b0, unsigned b1, unsigned b2, unsigned b3)
{
    *out++ = static_cast<std::uint8_t>(b0);
    *out++ = static_cast<std::uint8_t>(b1);
    *out++ = static_cast<std::uint8_t>(b2);
    *out++ = static_cast<std::uint8_t>(b3);
}

}  // namespace

bool formatLayout(DataFormat format, unsigned& bytesPerUnit, unsigned& pixelsPerUnit, bool& hasAlpha)
{
    // The outputs are set before the lookup, so a caller that ignores the result still reads
    // defined values.
    bytesPerUnit = 0;
    pixelsPerUnit = 1;
    hasAlpha = false;
    const FormatInfo* info = infoOf(format);
    if (!info)
        return false;
    bytesPerUnit = info->bytesPerUnit;
    pixelsPerUnit = info->pixelsPerUnit;
    hasAlpha = info->hasAlpha;
    return true;
}

void convertPixel(std::uint32_t argb, DataFormat format, std::uint8_t*& out)
{
    const unsigned a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // Channels are narrowed by dropping low bits, without rounding. The one-bit alpha is set from
    // 128 upwards.
    const unsigned r5 = r >> 3, g5 = g >> 3, b5 = b >> 3, g6 = g >> 2, a1 = a >> 7;
    // Clearing the flag maps a run-length code to its base format, for example 0x61 to 33.
    switch (format & ~kRunLengthFlag) {
    case kXRGB8:
        return put32(out, 0xFF, r, g, b);
    case kRGBX8:
        return put32(out, r, g, b, 0xFF);
    case kARGB8:
        return put32(out, a, r, g, b);
    case kRGBA8:
        return put32(out, r, g, b, a);
    case kXBGR8:
        return put32(out, 0xFF, b, g, r);
    case kBGRX8:
        return put32(out, b, g, r, 0xFF);
    case kABGR8:
        return put32(out, a, b, g, r);
    case kBGRA8:
        return put32(out, b, g, r, a);
    case kRGB5R:
        return put16(out, r5 << 10 | g5 << 5 | b5);
    case kRGB5L:
        // Here b >> 2 is six bits wide: the five bits of b5 land in bits 5 to 1 and blue's next
        // lower bit fills bit 0.
        return put16(out, r5 << 11 | g5 << 6 | b >> 2);
    case kARGB5:
        return put16(out, a1 << 15 | r5 << 10 | g5 << 5 | b5);
    case kRGBA5:
        return put16(out, r5 << 11 | g5 << 6 | b5 << 1 | a1);
    case kBGR5R:
        return put16(out, b5 << 10 | g5 << 5 | r5);
    case kBGR5L:
        return put16(out, b5 << 11 | g5 << 6 | r >> 2);
    case kABGR5:
        return put16(out, a1 << 15 | b5 << 10 | g5 << 5 | r5);
    case kBGRA5:
        return put16(out, b5 << 11 | g5 << 6 | r5 << 1 | a1);
    case kRGB565:
        // For 0xFF804020 the parts are r5 = 16, g6 = 16 and b5 = 4, giving 0x8000 | 0x0200 |
        // 0x0004 = 0x8204.
        return put16(out, r5 << 11 | g6 << 5 | b5);
    case kBGR565:
        return put16(out, b5 << 11 | g6 << 5 | r5);
    default:
        return;
    }
}

void alignRect(GP::Rect& rect, DataFormat format)
{
    switch (format) {
    case kMonoColumns:
        rect.top = floorTo8(rect.top);
        rect.bottom = ceilTo8(rect.bottom);
        return;
    case kMonoRows:
        rect.left = floorTo8(rect.left);
        rect.right = ceilTo8(rect.right);
        return;
    default:
        if ((format >= kRGB5R && format <= kBGR565) || format == kRGB565RLE || format == kBGR565RLE) {
            // The left edge has to move first, because the width test uses the new edge: 3 to 7
            // becomes 2 to 7, width 5, and then 2 to 8. Comparing with != 0 also catches negative
            // odd edges, whose remainder is -1.
            if (rect.left % 2 != 0)
                --rect.left;
            if ((rect.right - rect.left) % 2 != 0)
                ++rect.right;
        }
        return;
    }
}

void alignMonoRect(GP::Rect& rect, int& byteCount)
{
    if (!(rect == GP::Rect{0, 0, 128, 64})) {
        rect.top = floorTo8(rect.top);
        rect.bottom = ceilTo8(rect.bottom);
    }
    // One byte covers 8 rows of one column: a rectangle 10 wide from 3 to 12 is widened to 0 to 16
    // and needs 10 * 16 / 8 = 20 bytes.
    byteCount = (rect.right - rect.left) * (rect.bottom - rect.top) / 8;
}

void dataFormatName(std::ostream& out, DataFormat format)
{
    if (const FormatInfo* info = infoOf(format)) {
        out << info->name;
        return;
    }
    // The code has at most two hex digits, so the text takes 15 bytes with its terminator.
    char text[24];
    std::snprintf(text, sizeof text, "unknown (0x%02x)", unsigned{format});
    out << text;
}

}  // namespace VQ::Kestrel2::Display
