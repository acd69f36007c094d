/*
 * Builds PNG and JPEG files and ICC profiles in memory, as input for tests. Pixels come in as
 * 0xAARRGGBB values, row by row, and are split into the channel order of the chosen format before
 * libpng or libjpeg encodes them. A profile made with lcms2 can be cut into APP2 markers, which
 * the JPEG writer then places ahead of the image data.
 */
#include "picture_fixtures.hpp"

#include <lcms2.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace VQ::UIA::testing {
namespace {

uint8_t channel(uint32_t pixel, int shift)
{
    // The cast keeps the low byte after the shift: 0x80FF0000 with shift 24 gives 0x80.
    return static_cast<uint8_t>(pixel >> shift);
}

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    // libpng calls this repeatedly with pieces of the file; the pointer is the output buffer
    // handed to `png_set_write_fn`.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Takes over the profile and closes it once its bytes are copied, so callers can pass a newly
// created one directly.
Bytes saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // Without a buffer, the first call only reports the size needed.
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size))
        throw std::runtime_error("cannot size profile");
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace

Bytes makePng(int width, int height, PngKind kind, const std::vector<uint32_t>& pixels, bool interlaced)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a nonzero value.
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("libpng failed");
    png_set_write_fn(png, &out, appendToBytes, nullptr);

    // Indexed by the value of `kind`, so the order has to match that of `PngKind`.
    static constexpr int kColourTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                           PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_PALETTE};
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 kColourTypes[static_cast<int>(kind)], interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    // Declared outside the branch because the row loop looks up its indices here.
    std::vector<uint32_t> palette;
    if (kind == PngKind::Palette) {
        palette = pixels;
        std::sort(palette.begin(), palette.end());
        // One entry for each distinct pixel, alpha included: pixels B, A, B give the palette A, B
        // and the indices 1, 0, 1. An index is one byte, so at most 256 different pixels fit.
        palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
        std::vector<png_color> colours;
        std::vector<png_byte> alphas;
        for (uint32_t entry : palette) {
            colours.push_back({channel(entry, 16), channel(entry, 8), channel(entry, 0)});
            alphas.push_back(channel(entry, 24));
        }
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_write_info(png, info);

    std::vector<Bytes> rows(static_cast<std::size_t>(height));
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height; ++y) {
        Bytes& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            switch (kind) {
            // Grey is taken from the lowest byte; the other colour bytes are ignored.
            case PngKind::Grey: row.push_back(channel(p, 0)); break;
            case PngKind::GreyAlpha: row.insert(row.end(), {channel(p, 0), channel(p, 24)}); break;
            case PngKind::Rgb: row.insert(row.end(), {channel(p, 16), channel(p, 8), channel(p, 0)}); break;
            case PngKind::Rgba:
                row.insert(row.end(), {channel(p, 16), channel(p, 8), channel(p, 0), channel(p, 24)});
                break;
            case PngKind::Palette:
                row.push_back(static_cast<uint8_t>(std::find(palette.begin(), palette.end(), p) - palette.begin()));
                break;
            }
        }
        // The pointer is taken once the row is complete, since appending may move its data.
        rowPointers.push_back(row.data());
    }
    // Takes all rows at once, because an interlaced image passes over them several times.
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes makeJpeg(int width, int height, JpegColours colours, const std::vector<uint32_t>& pixels,
               const std::vector<Bytes>& app2Markers)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output itself, and the caller has to free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);

    const bool grey = colours == JpegColours::Grey;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // The default for RGB input is to store YCbCr; this keeps the RGB components as they are.
    if (colours == JpegColours::Rgb)
        jpeg_set_colorspace(&cinfo, JCS_RGB);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // Equal sampling factors keep colour at full resolution, so neighbouring pixels do not share
    // it.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;

    jpeg_start_compress(&cinfo, TRUE);
    // Markers have to come after the start of compression and before the first scanline.
    for (const Bytes& marker : app2Markers)
        jpeg_write_marker(&cinfo, JPEG_APP0 + 2, marker.data(), static_cast<unsigned int>(marker.size()));
    Bytes row;
    // `jpeg_write_scanlines` advances `next_scanline`, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        row.clear();
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[cinfo.next_scanline * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            if (grey)
                row.push_back(channel(p, 0));
            else
                row.insert(row.end(), {channel(p, 16), channel(p, 8), channel(p, 0)});
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<Bytes> iccProfileMarkers(const Bytes& profile, int count)
{
    std::vector<Bytes> markers;
    // Rounded up so that no byte is left over: 10 bytes in 3 markers give parts of 4, 4 and 2.
    // `count` must not be 0, and it has to fit in one byte.
    const std::size_t part = (profile.size() + static_cast<std::size_t>(count) - 1) / static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i) {
        // The explicit length keeps the zero byte that ends the signature.
        const std::string signature("ICC_PROFILE\0", 12);
        Bytes marker(signature.begin(), signature.end());
        // Sequence numbers start at 1.
        marker.push_back(static_cast<uint8_t>(i + 1));
        marker.push_back(static_cast<uint8_t>(count));
        // Limited to the profile's size, since rounding up can use up the bytes early; the
        // remaining markers then carry no data.
        const std::size_t begin = std::min(profile.size(), part * static_cast<std::size_t>(i));
        const std::size_t end = std::min(profile.size(), begin + part);
        marker.insert(marker.end(), profile.begin() + static_cast<std::ptrdiff_t>(begin),
                      profile.begin() + static_cast<std::ptrdiff_t>(end));
        markers.push_back(marker);
    }
    return markers;
}

Bytes sRgbProfile()
{
    return saved(cmsCreate_sRGBProfile());
}

Bytes wideGamutProfile()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    // These primaries lie further out than those of sRGB, so the same RGB numbers mean more
    // saturated colours.
    const cmsCIExyYTRIPLE primaries = {{0.708, 0.292, 1.0}, {0.170, 0.797, 1.0}, {0.131, 0.046, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    Bytes bytes = saved(cmsCreateRGBProfile(&white, &primaries, curves));
    // One curve serves all three channels, so it is freed once, after the profile has been saved.
    cmsFreeToneCurve(gamma);
    return bytes;
}

Bytes greyProfile()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    Bytes bytes = saved(cmsCreateGrayProfile(&white, gamma));
    cmsFreeToneCurve(gamma);
    return bytes;
}

}  // namespace VQ::UIA::testing
