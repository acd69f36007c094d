/*
 * Records LED output in memory so that a test can compare complete refreshes.
 */
#pragma once

#include "device/leds/led_hardware_controller.hpp"

#include <utility>
#include <vector>

namespace vq::odr::renderer::testing {

// Keeps each call's lists of LED pairs, one vector per call.
class recording_led_controller final : public abstract_led_hardware_controller {
public:
    using call = std::vector<std::vector<led_entry>>;

    void set_led_groups(std::span<const std::span<const led_entry>> lists) override
    {
        // The spans only view the caller's memory, so the pairs are copied before this call
        // returns.
        call lists_of_call;
        for (const auto& list : lists) {
            lists_of_call.emplace_back(list.begin(), list.end());
        }
        calls.push_back(std::move(lists_of_call));
    }

    // Leaves calls empty, so each take covers just the refreshes since the previous one.
    std::vector<call> take() { return std::exchange(calls, {}); }

    std::vector<call> calls;
};

}  // namespace vq::odr::renderer::testing
