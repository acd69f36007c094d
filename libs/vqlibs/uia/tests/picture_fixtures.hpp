#pragma once

#include <cstdint>
#include <vector>

// Small picture files made on the spot for the loader tests.
namespace VQ::UIA::testing {

using Bytes = std::vector<uint8_t>;

enum class PngKind { Grey, GreyAlpha, Rgb, Rgba, Palette };

// A PNG of 8-bit samples from 0xAARRGGBB pixels (grey kinds take the blue
// byte; the palette kind needs at most 256 different pixels and keeps their
// alpha in a transparency chunk).
Bytes makePng(int width, int height, PngKind kind, const std::vector<uint32_t>& pixels, bool interlaced = false);

enum class JpegColours { YCbCr, Rgb, Grey };

// A JPEG of quality 100 without chroma subsampling, with the given APP2
// markers (their data, written in order after the start of the frame).
Bytes makeJpeg(int width, int height, JpegColours colours, const std::vector<uint32_t>& pixels,
               const std::vector<Bytes>& app2Markers = {});

// The APP2 marker data carrying `profile` in `count` chunks, in chunk order.
std::vector<Bytes> iccProfileMarkers(const Bytes& profile, int count);

// sRGB and a wide-gamut RGB profile (Rec. 2020 primaries, gamma 2.2).
Bytes sRgbProfile();
Bytes wideGamutProfile();
Bytes greyProfile();

}  // namespace VQ::UIA::testing
