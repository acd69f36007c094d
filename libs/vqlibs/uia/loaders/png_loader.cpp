/*
 * Decodes a PNG from a storage straight into a picture's pixel array through libpng. loadPng owns
 * the libpng structures and decode works between their creation and release, with requestArgbRows
 * setting up the conversions that make each row match the picture's layout. A libpng error, short
 * reads included, ends in stopReading, which jumps back into decode and comes out as a false
 * result.
 */
#include "gp/storage/istorage.hpp"
#include "uia/loaders/loaders.hpp"
#include "uia/picture.hpp"

#include <png.h>

#include <cstdint>
#include <limits>

namespace VQ::UIA::DETAIL {
namespace {

void readFromStorage(png_structp png, png_bytep data, png_size_t length)
{
    auto* storage = static_cast<GP::IStorage*>(png_get_io_ptr(png));
    if (storage->read(data, length) != length)
        png_error(png, "short read");
}

// Reached from png_error, which must not return. The jump lands at the setjmp in decode, and the
// message is dropped.
[[noreturn]] void stopReading(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Sets libpng up to deliver every image as rows of B, G, R, A bytes (one
// ARGB word a pixel); false for a colour type it cannot.
bool requestArgbRows(png_structp png, png_infop info, int colourType)
{
    // With a tRNS chunk the rows get real alpha, and the fillers requested below then add nothing.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: png_set_gray_to_rgb(png); break;
    case PNG_COLOR_TYPE_PALETTE:
        png_set_palette_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        break;
    case PNG_COLOR_TYPE_RGB: png_set_filler(png, 0xFF, PNG_FILLER_AFTER); break;
    case PNG_COLOR_TYPE_RGB_ALPHA: break;
    default: return false;
    }
    png_set_bgr(png);
    return true;
}

// libpng reports errors by a long jump back into this function, so nothing
// in it may need destruction.
bool decode(png_structp png, png_infop info, Picture& picture, bool detectAlpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    if (!requestArgbRows(png, info, colourType))
        return false;
    const int passes = png_set_interlace_handling(png);
    // The row size describes the converted rows only after this update, so the conversions and the
    // interlace handling are requested before it.
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    constexpr png_uint_32 kMaxSide = std::numeric_limits<int32_t>::max();
    // png_read_row writes a full row into the array, so a row must be exactly width * 4 bytes.
    // setSize comes last, so an image refused by the earlier tests leaves the picture alone.
    if (width > kMaxSide || height > kMaxSide || png_get_rowbytes(png, info) != png_size_t{width} * 4
        || !picture.setSize(static_cast<int32_t>(width), static_cast<int32_t>(height), true))
        return false;

    // An interlaced image takes several passes over the same rows, each adding to the pixels
    // already there, so rows are read in place.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 row = 0; row < height; ++row)
            png_read_row(png, reinterpret_cast<png_bytep>(picture.pixels() + std::size_t{row} * width), nullptr);
    }

    const bool mayHaveAlpha = colourType == PNG_COLOR_TYPE_RGB_ALPHA || colourType == PNG_COLOR_TYPE_PALETTE
                              || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
    picture.setAlpha(detectAlpha && mayHaveAlpha && hasTranslucentPixel(picture));
    return true;
}

}  // namespace

bool loadPng(Picture& picture, GP::IStorage& storage, bool detectAlpha)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopReading, ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool loaded = false;
    if (info) {
        png_set_read_fn(png, &storage, readFromStorage);
        loaded = decode(png, info, picture, detectAlpha);
    }
    // Also runs after a failed decode; info is null here when its own creation failed.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return loaded;
}

}  // namespace VQ::UIA::DETAIL
