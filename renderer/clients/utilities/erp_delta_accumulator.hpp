#pragma once

#include <cstdint>
#include <optional>

namespace vq::odr::renderer {

// Turns the continuous deltas of an endless encoder into whole steps of an
// index kept within [min_index, max_index]. A remainder strictly above the
// upper threshold counts up by `step`, strictly below the lower one counts
// down; steps past the range are lost. An index loaded outside the range
// comes into it with the first turn towards it and stays on a turn away.
// Users load the accumulator from their value when the encoder is touched.
// Event thread.
struct erp_delta_accumulator {
    float step = 0.1F;
    float upper_threshold = 0.06F;
    float lower_threshold = -0.06F;
    std::int32_t min_index = 0;
    std::int32_t max_index = 0;
    std::int32_t index = 0;
    float remainder = 0.0F;

    // Switches and short lists.
    static erp_delta_accumulator coarse(std::int32_t min_index, std::int32_t max_index, std::int32_t index = 0);
    // Long ranges and scrolling.
    static erp_delta_accumulator fine(std::int32_t min_index, std::int32_t max_index, std::int32_t index = 0);

    // Starts counting from `value` with no remainder.
    void load(std::int32_t value)
    {
        index = value;
        remainder = 0.0F;
    }

    // The new index when it changed.
    std::optional<std::int32_t> accumulate(float delta);
};

}  // namespace vq::odr::renderer
