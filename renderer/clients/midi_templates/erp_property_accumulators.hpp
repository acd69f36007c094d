#pragma once

#include "clients/utilities/erp_delta_accumulator.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace vq::odr::renderer {

// What one encoder edits now: its range, its step set and the value shown.
struct erp_property {
    std::int32_t min = 0;
    std::int32_t max = 0;
    // Fine steps for 0 to 127 values, coarse ones for short lists.
    bool fine = false;
    std::int32_t value = 0;
};

// One accumulator per encoder 1 to 8 of the template editor's tabs. A turn
// starts from the value shown: when the property's range or value is not the
// one the accumulator holds (another control, another kind, a change made
// elsewhere), it is loaded first. Event thread.
class erp_property_accumulators {
public:
    // A touch: starts counting from the value with no remainder. Encoders
    // outside 1 to 8 are ignored.
    void load(std::uint8_t encoder, const erp_property& property);
    // The new value when the turn changed it.
    std::optional<std::int32_t> turn(std::uint8_t encoder, const erp_property& property, float delta);

private:
    std::array<erp_delta_accumulator, 8> accumulators_{};
};

}  // namespace vq::odr::renderer
