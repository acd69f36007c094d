#pragma once

#include "device/leds/led_pairs.hpp"
#include "device/pmx_mk3/button_states.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"
#include "device/pmx_mk3/erp_touch_state.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace vq::odr::renderer::testing {

using list = std::vector<led_entry>;
using call = recording_led_controller::call;

inline list pairs_of(const led_pairs& pairs)
{
    return list(pairs.begin(), pairs.end());
}

// Screen buttons 1 to 8 (LEDs 15 to 22) with the given values.
inline list screen(std::initializer_list<std::uint8_t> values)
{
    list pairs;
    std::uint8_t led = 15;
    for (const std::uint8_t value : values) {
        pairs.push_back({led++, value});
    }
    return pairs;
}

// What every delegate test needs: a recording LED controller, the held
// buttons and the touched encoders.
class delegate_fixture : public ::testing::Test {
protected:
    void hold(std::uint32_t button, bool held = true) { buttons->set(button, held); }

    std::shared_ptr<recording_led_controller> leds = std::make_shared<recording_led_controller>();
    std::shared_ptr<pmx_mk3::button_states> buttons = std::make_shared<pmx_mk3::button_states>();
    std::shared_ptr<pmx_mk3::erp_touch_state> touches = std::make_shared<pmx_mk3::erp_touch_state>();
};

}  // namespace vq::odr::renderer::testing
