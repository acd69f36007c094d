#include "clients/utilities/erp_delta_accumulator.hpp"

#include <algorithm>
#include <cmath>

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

namespace {

// More steps than any two indexes lie apart: the index lands on the range's
// end anyway.
constexpr double most_steps = 8'589'934'592.0;

// The whole steps that bring `remainder` to or past `threshold`, counted
// without a loop, so that a huge delta costs no more than a small one.
std::int64_t steps_beyond(float& remainder, float threshold, float step)
{
    const double count = std::ceil((static_cast<double>(remainder) - threshold) / step);
    if (count >= most_steps) {
        remainder = 0.0F;
        return static_cast<std::int64_t>(most_steps);
    }
    // Rounding to float keeps the result at or below the (float) threshold.
    remainder = static_cast<float>(static_cast<double>(remainder) - count * step);
    return static_cast<std::int64_t>(count);
}

}  // namespace

std::optional<std::int32_t> erp_delta_accumulator::accumulate(float delta)
{
    // A delta of no finite size moves nothing and keeps what was gathered;
    // without a positive step nothing can be counted.
    if (!std::isfinite(delta) || !std::isfinite(remainder + delta) || !(step > 0.0F)) {
        return std::nullopt;
    }
    remainder += delta;
    std::int64_t next = index;
    if (remainder > upper_threshold) {
        next = index + steps_beyond(remainder, upper_threshold, step);
    } else if (remainder < lower_threshold) {
        remainder = -remainder;
        next = index - steps_beyond(remainder, -lower_threshold, step);
        remainder = -remainder;
    } else {
        return std::nullopt;
    }
    // An index loaded outside the range comes back into it with a turn
    // towards it; a turn away from it leaves the index where it is, as no
    // turn moves the index the other way.
    const std::int64_t kept = std::max<std::int64_t>(min_index, std::min<std::int64_t>(next, max_index));
    const auto changed = static_cast<std::int32_t>(next > index ? std::max<std::int64_t>(kept, index)
                                                                : std::min<std::int64_t>(kept, index));
    if (changed == index) {
        return std::nullopt;
    }
    index = changed;
    return index;
}

}  // namespace vq::odr::renderer
