#pragma once

#include <algorithm>
#include <cstdint>

// How a colour or a source pixel s lands on a target pixel d, all 0xAARRGGBB.
namespace VQ::UIA::PixelRules {

constexpr uint32_t alphaOf(uint32_t pixel)
{
    return pixel >> 24;
}

constexpr uint32_t channelOf(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

// "Over" on unpremultiplied colours.
constexpr uint32_t blendOver(uint32_t s, uint32_t d)
{
    const uint32_t as = alphaOf(s);
    const uint32_t h = (255 - as) * alphaOf(d);
    const uint32_t ar = as + (h + 127) / 255;
    if (ar == 0)
        return 0;
    const auto mix = [&](int shift) {
        const uint32_t c = (as * channelOf(s, shift) + (h * channelOf(d, shift) + 127) / 255 + ar / 2) / ar;
        return std::min<uint32_t>(c, 255) << shift;
    };
    return std::min<uint32_t>(ar, 255) << 24 | mix(16) | mix(8) | mix(0);
}

// Drawing onto a target whose alpha is ignored: the result's alpha byte is 0.
constexpr uint32_t blendOntoOpaqueTarget(uint32_t s, uint32_t d)
{
    const uint32_t as = alphaOf(s);
    const auto mix = [&](int shift) { return ((as * channelOf(s, shift) + (256 - as) * channelOf(d, shift)) >> 8) << shift; };
    return mix(16) | mix(8) | mix(0);
}

// A source pixel put with an opaque-target flag: keeps the source alpha.
constexpr uint32_t putOntoOpaqueTarget(uint32_t s, uint32_t d)
{
    const uint32_t as = alphaOf(s);
    if (as == 255)
        return s;
    if (as == 0)
        return d;
    const auto mix = [&](int shift) { return ((as * channelOf(s, shift) + (255 - as) * channelOf(d, shift)) >> 8) << shift; };
    return as << 24 | mix(16) | mix(8) | mix(0);
}

// A pixel of a filled or outlined rectangle whose colour is neither fully
// transparent nor opaque (those are handled for the whole rectangle).
constexpr uint32_t drawPartial(uint32_t s, uint32_t d, bool opaqueTarget)
{
    return opaqueTarget ? blendOntoOpaqueTarget(s, d) : blendOver(s, d);
}

// A single point (setPixel, every point of a line). A transparent colour
// still goes through "over" on a target with alpha, which turns a target
// pixel of alpha 0 into 0.
constexpr uint32_t drawPoint(uint32_t s, uint32_t d, bool opaqueTarget)
{
    const uint32_t as = alphaOf(s);
    if (as == 255)
        return s;
    if (opaqueTarget)
        return as == 0 ? d : blendOntoOpaqueTarget(s, d);
    return blendOver(s, d);
}

}  // namespace VQ::UIA::PixelRules
