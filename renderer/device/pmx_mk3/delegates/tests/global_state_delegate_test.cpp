/*
 * Checks which global buttons the global state delegate lights for the focused client, the DAW's
 * availability and Shift. The lists change in length as well as in value, because LEDs that a
 * focused DAW or instance lights itself are left out. Each test changes one shared model step by
 * step, so earlier settings still count in later expectations.
 */
#include "device/pmx_mk3/delegates/global_state_client_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;

client_odr_client_name name(const char* text)
{
    return client_odr_client_name{vq::symbol{text}};
}

class GlobalStateDelegate : public delegate_fixture {
protected:
    list refresh()
    {
        delegate.refresh_leds();
        const auto calls = leds->take();
        EXPECT_EQ(calls.size(), 1U);
        // Only the first list of the call is looked at; further lists would go unnoticed.
        return calls.empty() ? list{} : calls.front().front();
    }

    std::shared_ptr<pmx::global_state_model> state = std::make_shared<pmx::global_state_model>();
    global_state_client_delegate delegate{leds, buttons, touches, state};
};

TEST_F(GlobalStateDelegate, WelcomeOrNotificationFocusedLightsTheGlobalButtonsPlainly)
{
    // This fixed list has its own order and keeps LED 4 at 0 even with Shift held and a DAW
    // available.
    const list plain{{23, 124}, {25, 124}, {46, 124}, {9, 124}, {24, 124}, {10, 124}, {0, 124}, {4, 0}};
    for (const char* focused : {"welcome", "notification"}) {
        state->set_focused_client(name(focused));
        state->set_genericdaw_available(true);
        hold(12);
        EXPECT_EQ(refresh(), plain) << focused;
    }
}

TEST_F(GlobalStateDelegate, OnDeviceClientWithoutDaw)
{
    state->set_focused_client(name("settings"));
    EXPECT_EQ(refresh(), (list{{25, 0}, {46, 124}, {10, 126}, {0, 124}, {9, 124}, {24, 0}, {23, 0}, {4, 0}}));

    // Shift: Browser stands for the MIDI templates, Metro for the tempo.
    hold(12);
    state->set_fixed_velocity_override(true);
    EXPECT_EQ(refresh(), (list{{25, 0}, {46, 126}, {10, 126}, {0, 126}, {9, 124}, {24, 0}, {23, 124}, {4, 124}}));

    state->set_focused_client(name("midi_templates"));
    hold(12, false);
    // The override is still on after Shift is released, so LED 46 stays bright while LED 0 returns
    // to 124: LED 46 follows the override and LED 0 the Shift button.
    EXPECT_EQ(refresh(), (list{{25, 0}, {46, 126}, {10, 124}, {0, 124}, {9, 124}, {24, 0}, {23, 126}, {4, 0}}));
}

TEST_F(GlobalStateDelegate, DawFocusedFollowingOrNotThePlugin)
{
    state->set_genericdaw_available(true);
    state->set_plugin_button_available(true);
    state->set_focused_client(name("genericdaw"));
    // LED 4 is absent because the DAW delegate writes it in its own transport list.
    EXPECT_EQ(refresh(), (list{{25, 126}, {46, 124}, {10, 124}, {0, 124}, {9, 124}, {24, 124}, {23, 0}}));

    state->set_follow_daw_plugin(true);
    hold(34);  // DAW held
    EXPECT_EQ(refresh(), (list{{25, 126}, {46, 124}, {10, 124}, {0, 124}, {9, 124}, {24, 126}, {23, 0}}));
}

TEST_F(GlobalStateDelegate, InstancesOwnBrowserPlayAssistAndPlugin)
{
    state->add_instance_name(name("instance-1"));
    state->set_focused_client(name("instance-1"));
    state->set_active_instance_client(name("instance-1"));
    // LEDs 23, 24 and 9 are absent: the focused instance's delegate writes them.
    EXPECT_EQ(refresh(), (list{{25, 0}, {46, 124}, {10, 124}, {0, 124}, {4, 0}}));

    // Another client focused while an instance is active: Play Assist, but
    // neither Plugin nor Browser.
    state->set_focused_client(name("play_assist"));
    EXPECT_EQ(refresh(), (list{{25, 0}, {46, 124}, {10, 124}, {0, 124}, {9, 126}, {4, 0}}));
}

TEST_F(GlobalStateDelegate, RingAvailableAndHardwareState)
{
    delegate.set_ring_available();
    EXPECT_EQ(leds->take(), (std::vector<call>{{pairs_of(ring_sets::ring_available)}}));
    hold(16);  // screen button 5
    touches->touch(2);
    // Bit n - 1 stands for screen button n, so button 5 gives 0x10; in the same way encoder 2
    // gives 0x2.
    EXPECT_EQ(delegate.held_screen_buttons(), 0x10);
    EXPECT_EQ(delegate.touched_encoders(), 0x2U);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
