/*
 * Checks what the helper derives from the shared button and touch states: the Shift and Loop
 * flags, the touch order and the two bit masks. The helper reads the states at each call, so a
 * test may change them after building it.
 */
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StateHelper : public ::testing::Test {
protected:
    std::shared_ptr<button_states> buttons = std::make_shared<button_states>();
    std::shared_ptr<erp_touch_state> touches = std::make_shared<erp_touch_state>();
    pmx_delegate_state_helper helper{buttons, touches};
};

TEST_F(StateHelper, ShiftAndLoopAreButtonsTwelveAndEleven)
{
    EXPECT_FALSE(helper.shift_held());
    buttons->set(12, true);
    EXPECT_TRUE(helper.shift_held());
    EXPECT_FALSE(helper.loop_held());
    buttons->set(11, true);
    EXPECT_TRUE(helper.loop_held());
}

TEST_F(StateHelper, TouchOrderPutsTheEncoderTouchedLastFirst)
{
    EXPECT_THAT(helper.touch_order(), IsEmpty());
    EXPECT_EQ(helper.last_touched_encoder(), std::nullopt);
    touches->touch(5);
    touches->touch(2);
    touches->touch(8);
    touches->release(2);
    EXPECT_THAT(helper.touch_order(), ElementsAre(8, 5));
    EXPECT_EQ(helper.last_touched_encoder(), 8);
    // Encoder n is bit n - 1: encoders 8 and 5 give 0x80 + 0x10 = 0x90.
    EXPECT_EQ(helper.touched_encoders(), 0x90U);
    touches->touch(2);
    EXPECT_THAT(helper.touch_order(), ElementsAre(2, 8, 5));
}

TEST_F(StateHelper, HeldScreenButtonsMapTheirButtonIds)
{
    buttons->set(20, true);  // screen button 1
    buttons->set(19, true);  // screen button 8
    buttons->set(16, true);  // screen button 5
    // Screen button k is bit k - 1, whatever its button ID: 1, 8 and 5 give 0x01 + 0x80 + 0x10.
    EXPECT_EQ(helper.held_screen_buttons(), 0x91);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
