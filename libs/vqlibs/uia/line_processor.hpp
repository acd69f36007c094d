#pragma once

#include "gp/geometry/rect.hpp"
#include "uia/pixel_rules.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace VQ::UIA {

// Visits the points of a line from (x0, y0) up to, but not including,
// (x1, y1) that lie inside `area` (array coordinates), in order from the
// first end point. The points are Bresenham's: along the longer axis one
// point a step, the other coordinate rounded to the nearest, halves away
// from the first end point. They are computed directly, so only the steps
// that can fall inside the area are taken, however far the end points lie.
template <class Processor>
class LineProcessor {
public:
    explicit LineProcessor(Processor processor) : m_processor(processor) {}

    void run(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const GP::Rect& area)
    {
        const int64_t dx = x1 - x0;
        const int64_t dy = y1 - y0;
        if (std::llabs(dx) >= std::llabs(dy))
            walk(x0, y0, dx, dy, area.left, area.right, area.top, area.bottom, false);
        else
            walk(y0, x0, dy, dx, area.top, area.bottom, area.left, area.right, true);
    }

private:
    __extension__ typedef __int128 Wide;

    // Steps along the major axis; `swapped` when that axis is y.
    void walk(int64_t major0, int64_t minor0, int64_t dMajor, int64_t dMinor, int64_t majorLow, int64_t majorHigh,
              int64_t minorLow, int64_t minorHigh, bool swapped)
    {
        const int64_t steps = std::llabs(dMajor);
        if (steps == 0 || majorLow >= majorHigh || minorLow >= minorHigh)
            return;
        const int64_t majorStep = dMajor > 0 ? 1 : -1;
        const int64_t minorStep = dMinor > 0 ? 1 : -1;
        const int64_t minorSpan = std::llabs(dMinor);

        // Steps whose major coordinate lies in [majorLow, majorHigh).
        int64_t first = majorStep > 0 ? majorLow - major0 : major0 - (majorHigh - 1);
        int64_t last = majorStep > 0 ? majorHigh - 1 - major0 : major0 - majorLow;
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, steps - 1);

        for (int64_t i = first; i <= last; ++i) {
            const auto offset = static_cast<int64_t>((2 * Wide{i} * minorSpan + steps) / (2 * Wide{steps}));
            const int64_t minor = minor0 + minorStep * offset;
            if (minor < minorLow || minor >= minorHigh) {
                // The minor coordinate only moves one way: once past, done.
                const bool past = minorSpan == 0 || (minorStep > 0 ? minor >= minorHigh : minor < minorLow);
                if (past)
                    return;
                continue;
            }
            const int64_t major = major0 + majorStep * i;
            if (swapped)
                m_processor(static_cast<int32_t>(minor), static_cast<int32_t>(major));
            else
                m_processor(static_cast<int32_t>(major), static_cast<int32_t>(minor));
        }
    }

    Processor m_processor;
};

// Draws each point with the point rule of the target picture.
struct DrawPixelProcessor {
    uint32_t* pixels;
    int32_t stride;
    uint32_t argb;
    bool opaqueTarget;

    void operator()(int32_t x, int32_t y) const
    {
        uint32_t& pixel = pixels[static_cast<std::ptrdiff_t>(y) * stride + x];
        pixel = PixelRules::drawPoint(argb, pixel, opaqueTarget);
    }
};

// Inverts the colour of each point; alpha stays.
struct InvertPixelProcessor {
    uint32_t* pixels;
    int32_t stride;

    void operator()(int32_t x, int32_t y) const { pixels[static_cast<std::ptrdiff_t>(y) * stride + x] ^= 0x00FFFFFF; }
};

}  // namespace VQ::UIA
