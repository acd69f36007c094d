/*
 * Drives the notification and MCU delegates through their models and checks the recorded LED
 * output. Each refresh is expected to be one controller call made of several lists, and take()
 * empties the recorder between steps. Model changes and held buttons carry over from step to step
 * within a test.
 */
#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/mcu_client_delegate.hpp"
#include "device/pmx_mk3/delegates/notification_client_delegate.hpp"
#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;

class NotificationDelegate : public delegate_fixture {
protected:
    std::shared_ptr<notification_model> queue = std::make_shared<notification_model>();
    notification_client_delegate delegate{leds, buttons, touches, queue};
};

TEST_F(NotificationDelegate, OnlyTheEighthScreenButtonUnlessTheFirstNotificationAsksForARestart)
{
    const list ring_off = pairs_of(ring_sets::ring_off);
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{screen({0, 0, 0, 0, 0, 0, 0, 124}), ring_off}}));

    // The restart request waits in second place here, so it does not yet light the other buttons.
    queue->add({models::blocking_state::focus_unreleasable, {}});
    queue->add({models::blocking_state::requires_restart, {}});
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{screen({0, 0, 0, 0, 0, 0, 0, 124}), ring_off}}));

    queue->pop_front();
    hold(20);  // screen button 1
    delegate.refresh_leds();
    // The restart request is now first, so all eight buttons are lit; button 1 is bright because
    // it is held.
    EXPECT_EQ(leds->take(), (std::vector<call>{{screen({126, 124, 124, 124, 124, 124, 124, 124}), ring_off}}));
}

class McuDelegate : public delegate_fixture {
protected:
    std::shared_ptr<mcu_state_model> state = std::make_shared<mcu_state_model>();
    mcu_client_delegate delegate{leds, buttons, touches, state};
    const list edit_off{{2, 0}, {5, 0}, {4, 0}, {1, 0}};
};

TEST_F(McuDelegate, TransportOnlyWhileActiveOrHeldAndNeverWithShift)
{
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{{{6, 0}, {8, 0}, {7, 0}, {3, 0}}, edit_off}}));

    state->play = true;
    state->loop = true;
    hold(9);  // Record
    delegate.refresh_leds();
    // LED 7 is bright from the held Record button alone, while LEDs 6 and 3 follow play and loop.
    // Nothing dims to 124 here: an idle function is 0.
    EXPECT_EQ(leds->take(), (std::vector<call>{{{{6, 126}, {8, 0}, {7, 126}, {3, 126}}, edit_off}}));

    hold(12);
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{{{6, 0}, {8, 0}, {7, 0}, {3, 0}}, edit_off}}));
}

TEST_F(McuDelegate, RingVariantsByTheDirectionHeld)
{
    delegate.set_ring_active(true);
    const list transport{{6, 0}, {8, 0}, {7, 0}, {3, 0}};
    struct direction_case {
        std::vector<std::uint32_t> held;
        const led_pairs& ring;
    };
    // The combinations fix the precedence when several directions are held: down (28) wins over up
    // (26), up over left (24), and left over right (31).
    const std::vector<direction_case> cases{
        {{}, ring_sets::ring_available},        {{31}, ring_sets::ring_right},
        {{24, 31}, ring_sets::ring_left},       {{26, 24}, ring_sets::ring_up},
        {{28, 26, 24, 31}, ring_sets::ring_down},
    };
    for (const auto& c : cases) {
        *buttons = {};
        for (const auto button : c.held) {
            hold(button);
        }
        delegate.refresh_leds();
        EXPECT_EQ(leds->take(), (std::vector<call>{{transport, edit_off, pairs_of(c.ring)}})) << c.held.size();
    }
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
