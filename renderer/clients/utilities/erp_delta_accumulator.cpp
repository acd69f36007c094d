#include "clients/utilities/erp_delta_accumulator.hpp"

#include <algorithm>

namespace vq::odr::renderer {

erp_delta_accumulator erp_delta_accumulator::coarse(std::int32_t min_index, std::int32_t max_index,
                                                    std::int32_t index)
{
    return {0.1F, 0.06F, -0.06F, min_index, max_index, index, 0.0F};
}

erp_delta_accumulator erp_delta_accumulator::fine(std::int32_t min_index, std::int32_t max_index, std::int32_t index)
{
    return {0.025F, 0.015F, -0.015F, min_index, max_index, index, 0.0F};
}

std::optional<std::int32_t> erp_delta_accumulator::accumulate(float delta)
{
    remainder += delta;
    std::int64_t next = index;
    if (remainder > upper_threshold) {
        std::int64_t count = 0;
        do {
            remainder -= step;
            ++count;
        } while (remainder > upper_threshold);
        next = index + count;
    } else if (remainder < lower_threshold) {
        std::int64_t count = 0;
        do {
            remainder += step;
            ++count;
        } while (remainder < lower_threshold);
        next = index - count;
    } else {
        return std::nullopt;
    }
    // An index loaded outside the range comes back into it in either direction.
    const auto changed = static_cast<std::int32_t>(std::max<std::int64_t>(min_index, std::min<std::int64_t>(next, max_index)));
    if (changed == index) {
        return std::nullopt;
    }
    index = changed;
    return index;
}

}  // namespace vq::odr::renderer
