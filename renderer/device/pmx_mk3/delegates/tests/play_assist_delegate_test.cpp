/*
 * Pins the LEDs the play-assist delegate sends on a refresh for the arpeggiator view, the scale
 * view and the Shift layer over both. A test edits the shared engine data, may hold a button,
 * calls refresh_leds() and compares what take() hands over, which is only what was sent since the
 * previous take(). In the full comparisons a refresh yields two calls: the screen-button LEDs 15
 * to 22, then the step LEDs in the order 13, 14, 11, 12.
 */
#include "device/pmx_mk3/delegates/play_assist_pmx_mk3_delegate.hpp"

#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;

class PlayAssistDelegate : public delegate_fixture {
protected:
    // Gives the global model a host instance's model, focused or not.
    void attach_host(bool focused)
    {
        global->set_host_fluxplay_model(std::make_shared<models::fluxplay_model>());
        global->data().active_focus = focused ? models::play_assist_focus::external : models::play_assist_focus::onboard;
    }

    // Declared first because global, engine and delegate are all built from it, and members are
    // initialised in declaration order.
    std::shared_ptr<models::fluxplay_engine_model> engine_model = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<models::global_play_assist_model> global =
        std::make_shared<models::global_play_assist_model>(engine_model);
    models::fluxplay_engine_model_data& engine = engine_model->data();
    play_assist_pmx_mk3_delegate delegate{leds, buttons, touches, engine_model, global};
};

TEST_F(PlayAssistDelegate, ArpeggiatorViewShowsOptionShortcutsAndSubPageStep)
{
    engine.arpeggiator_model.enabled = true;
    engine.arpeggiator_model.mode = models::arpeggiator_mode::arpeggiator;
    engine.arpeggiator_model.hold = true;
    engine.arpeggiator_model.current_shortcut = 2;
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{{{15, 124}, {16, 42}, {17, 126}, {18, 124}, {19, 124}, {20, 124},
                                                 {21, 126}, {22, 124}}},
                                               {{{13, 0}, {14, 0}, {11, 0}, {12, 124}}}}));

    // On page 0 the lit step was LED 12; on page 1 it is LED 11, so only the way back shows.
    engine.arpeggiator_model.page = 1;
    hold(20);  // the scale engine's button brightens it
    delegate.refresh_leds();
    const auto calls = leds->take();
    EXPECT_EQ(calls[0][0][0], (led_entry{15, 126}));
    EXPECT_EQ(calls[1][0], (list{{13, 0}, {14, 0}, {11, 124}, {12, 0}}));

    // The page is still 1, yet neither step light shows in this mode.
    engine.arpeggiator_model.mode = models::arpeggiator_mode::note_repeat;
    delegate.refresh_leds();
    EXPECT_EQ(leds->take()[1][0], (list{{13, 0}, {14, 0}, {11, 0}, {12, 0}}));
}

TEST_F(PlayAssistDelegate, ScaleViewAndShift)
{
    engine.fluxplay_focus = models::fluxplay_focus_kind::scale;
    engine.scale_model.enabled = true;
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{{{15, 42}, {16, 124}, {17, 0}, {18, 0}, {19, 0}, {20, 0}, {21, 0},
                                                 {22, 0}}},
                                               {{{13, 0}, {14, 0}, {11, 0}, {12, 0}}}}));

    // Button 12 is Shift and stays held to the end of the test; it adds LED 18 at 124 and LED 21
    // at 126.
    hold(12);
    delegate.refresh_leds();
    EXPECT_EQ(leds->take()[0][0], (list{{15, 42}, {16, 124}, {17, 0}, {18, 124}, {19, 0}, {20, 0}, {21, 126},
                                        {22, 0}}));

    // The arpeggiator view with Shift shows the same; a host instance's play
    // assist offers screen button 8 and, holding the focus, takes button 4.
    engine.fluxplay_focus = models::fluxplay_focus_kind::arpeggiator;
    attach_host(true);
    delegate.refresh_leds();
    EXPECT_EQ(leds->take()[0][0], (list{{15, 40}, {16, 126}, {17, 0}, {18, 0}, {19, 0}, {20, 0}, {21, 126}, {22, 124}}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
