#pragma once

#include <algorithm>
#include <cstdint>

namespace VQ::GP {

// A rectangle of signed 32-bit coordinates; right and bottom are exclusive.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // Sizes wrap like the coordinates' plain 32-bit differences.
    int32_t width() const { return static_cast<int32_t>(static_cast<uint32_t>(right) - static_cast<uint32_t>(left)); }
    int32_t height() const { return static_cast<int32_t>(static_cast<uint32_t>(bottom) - static_cast<uint32_t>(top)); }
    bool isEmpty() const { return left >= right || top >= bottom; }

    bool intersects(const Rect& other) const
    {
        return !isEmpty() && !other.isEmpty() && other.right > left && other.left < right && other.bottom > top
               && other.top < bottom;
    }
    // The common part; (0, 0, 0, 0) when there is none.
    Rect getIntersection(const Rect& other) const
    {
        if (!intersects(other))
            return {};
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace VQ::GP
