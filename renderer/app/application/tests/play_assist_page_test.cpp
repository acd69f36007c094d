#include "app/testing/midi_stream.hpp"
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

// The renderer as the stand-in runs it: the Play Assist button of the
// coprocessor simulator opens the play-assist page, and its screen buttons
// and encoders choose and switch on a scale of the keyboard's own engines,
// which then maps the keybed's notes onto it.
namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using testing::midi_stream;
using namespace std::chrono_literals;

constexpr unsigned play_assist_button = 5;
// Screen button 1 is button 20.
constexpr unsigned display_button_1 = 20;
constexpr int fluxplay_page = 10;

class PlayAssistPage : public testing::standin_application_test {
protected:
    const models::scale_model_data& scale() { return application->fluxplayEngineModel().data().scale_model; }
};

TEST_F(PlayAssistPage, TheScreenButtonsAndEncodersSwitchOnAScaleThatMapsTheKeybedsNotes)
{
    press(play_assist_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == fluxplay_page; }));

    // Screen button 1 shows the scale view, then switches the scale on.
    press(display_button_1);
    ASSERT_TRUE(testing::process_events_until([&] {
        return application->fluxplayEngineModel().data().fluxplay_focus == models::fluxplay_focus_kind::scale;
    }));
    press(display_button_1);
    ASSERT_TRUE(testing::process_events_until([&] { return scale().enabled; }));

    // Where the encoders stand (the simulator's reports start them at 0);
    // then encoder 1 turns the root two steps up to D and encoder 3 one
    // scale on to major.
    encoders({});
    encoders({200, 0, 100, 0, 0, 0, 0, 0});
    ASSERT_TRUE(testing::process_events_until([&] {
        return scale().root_note == models::root_note::d && scale().scale == scale_selection{main_scale{1}};
    }));
    EXPECT_EQ(scale().mapping_mode, models::mapping_mode::mapped);
    EXPECT_EQ(page(), fluxplay_page);

    // F4 (65), outside D major, played twice: on group 1 the engines take
    // nothing while they are on, so it is dropped; on the keybed's group 5,
    // which they play, it comes back mapped up to F#4 (66) on their
    // destination group 1. The packets are handled in order, so the dropped
    // one would have come back first.
    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0x20904164, 0, 0, 0}}, {{0x24904164, 0, 0, 0}}})));
    ASSERT_TRUE(coprocessor.wait_for_midi_packets(1, 10s));
    EXPECT_THAT(coprocessor.midi_packets(), ElementsAre(midi::universal_packet{{0x20904264, 0, 0, 0}}));

    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0x24804100, 0, 0, 0}}})));
    ASSERT_TRUE(coprocessor.wait_for_midi_packets(2, 10s));
    EXPECT_EQ(coprocessor.midi_packets().back(), (midi::universal_packet{{0x20804200, 0, 0, 0}}));
}

}  // namespace
}  // namespace vq::odr::renderer
