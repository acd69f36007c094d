#pragma once

#include "gp/geometry/rect.hpp"
#include "uia/picture.hpp"
#include "uia/pixel_rules.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace VQ::UIA {

namespace PictureCombinerFunctors {

// putPicture's rule, chosen by the pictures' flags: a source without alpha
// is copied (alpha included); with an opaque-target flag on either picture
// the source alpha is kept and colours mix; otherwise "over".
struct CopySource {
    void operator()(uint32_t* dst, const uint32_t* src, std::size_t count, const Picture& target,
                    const Picture& source, const void* /*userData*/) const
    {
        if (!source.alpha()) {
            std::memcpy(dst, src, count * sizeof *dst);
        } else if (target.opaqueTarget() || source.opaqueTarget()) {
            for (std::size_t i = 0; i < count; ++i)
                dst[i] = PixelRules::putOntoOpaqueTarget(src[i], dst[i]);
        } else {
            for (std::size_t i = 0; i < count; ++i)
                dst[i] = PixelRules::blendOver(src[i], dst[i]);
        }
    }
};

// Every source pixel is drawn like a point of its colour (the rules of
// setPixel), whatever the source's alpha flag says.
struct BlendUsingAlpha {
    void operator()(uint32_t* dst, const uint32_t* src, std::size_t count, const Picture& target,
                    const Picture& /*source*/, const void* /*userData*/) const
    {
        for (std::size_t i = 0; i < count; ++i)
            dst[i] = PixelRules::drawPoint(src[i], dst[i], target.opaqueTarget());
    }
};

// The source is a mask: only its alpha counts. Each pixel draws the dye
// colour (the caller data: one 0xAARRGGBB word) with the dye's alpha scaled
// by the mask's. Without a dye nothing is drawn.
struct DyeUsingAlphaMask {
    void operator()(uint32_t* dst, const uint32_t* src, std::size_t count, const Picture& target,
                    const Picture& /*source*/, const void* userData) const
    {
        if (!userData)
            return;
        const uint32_t dye = *static_cast<const uint32_t*>(userData);
        const uint32_t dyeAlpha = PixelRules::alphaOf(dye);
        for (std::size_t i = 0; i < count; ++i) {
            const uint32_t alpha = (dyeAlpha * PixelRules::alphaOf(src[i]) + 127) / 255;
            dst[i] = PixelRules::drawPoint(alpha << 24 | (dye & 0x00FFFFFF), dst[i], target.opaqueTarget());
        }
    }
};

}  // namespace PictureCombinerFunctors

// Combines a rectangle of one picture into another, row by row, through
// Functor, which also gets the caller's data (null when there are none).
// Lives for one call.
template <class Functor>
class PictureCombiner {
public:
    explicit PictureCombiner(Picture& target, const void* userData = nullptr) : m_target(target), m_userData(userData)
    {
    }
    virtual ~PictureCombiner() = default;
    PictureCombiner(const PictureCombiner&) = delete;
    PictureCombiner& operator=(const PictureCombiner&) = delete;

    // `area` lies inside the source and the rectangle of its size at (x, y)
    // inside the target, both in array coordinates. A picture may be put onto
    // itself: the area is read before anything is written.
    void combine(const Picture& source, const GP::Rect& area, int32_t x, int32_t y)
    {
        const auto width = static_cast<std::size_t>(area.width());
        std::ptrdiff_t sourceStride = source.width();
        const uint32_t* sourceRows = source.pixels() + area.top * sourceStride + area.left;
        std::vector<uint32_t> copy;
        if (&source == &m_target) {
            copy.resize(width * static_cast<std::size_t>(area.height()));
            for (int32_t row = 0; row < area.height(); ++row)
                std::copy_n(sourceRows + row * sourceStride, width, copy.begin() + row * static_cast<std::ptrdiff_t>(width));
            sourceRows = copy.data();
            sourceStride = static_cast<std::ptrdiff_t>(width);
        }
        const std::ptrdiff_t targetStride = m_target.width();
        uint32_t* targetRows = m_target.pixels() + y * targetStride + x;
        for (int32_t row = 0; row < area.height(); ++row)
            m_functor(targetRows + row * targetStride, sourceRows + row * sourceStride, width, m_target, source,
                      m_userData);
    }

private:
    Picture& m_target;
    const void* m_userData;
    Functor m_functor;
};

}  // namespace VQ::UIA
