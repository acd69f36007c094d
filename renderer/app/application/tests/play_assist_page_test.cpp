#include "app/testing/midi_handled.hpp"
#include "app/testing/midi_stream.hpp"
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

// The renderer as the stand-in runs it: the Play Assist button of the
// coprocessor simulator opens the play-assist page, and its screen buttons
// and encoders choose and switch on a scale of the keyboard's own engines,
// which then maps the keybed's notes onto it.
namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;
using testing::midi_stream;

constexpr unsigned play_assist_button = 5;
// Screen button 1 is button 20.
constexpr unsigned display_button_1 = 20;
constexpr int fluxplay_page = 10;

class PlayAssistPage : public testing::standin_application_test {
protected:
    // The scale of the engine settings model; the model lives on the Event
    // thread.
    template <class Read>
    auto scale(Read read)
    {
        return testing::on_event_thread(*application,
                                        [&] { return read(application->fluxplayEngineModel().data().scale_model); });
    }
};

TEST_F(PlayAssistPage, TheScreenButtonsAndEncodersSwitchOnAScaleThatMapsTheKeybedsNotes)
{
    press(play_assist_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == fluxplay_page; }));

    // Screen button 1 shows the scale view, then switches the scale on.
    press(display_button_1);
    ASSERT_TRUE(testing::process_events_until([&] {
        return testing::on_event_thread(*application, [&] {
            return application->fluxplayEngineModel().data().fluxplay_focus == models::fluxplay_focus_kind::scale;
        });
    }));
    press(display_button_1);
    ASSERT_TRUE(testing::process_events_until([&] { return scale([](const auto& model) { return model.enabled; }); }));

    // Where the encoders stand (the simulator's reports start them at 0);
    // then encoder 1 turns the root two steps up to D and encoder 3 one
    // scale on to major.
    encoders({});
    encoders({200, 0, 100, 0, 0, 0, 0, 0});
    ASSERT_TRUE(testing::process_events_until([&] {
        return scale([](const auto& model) {
            return model.root_note == models::root_note::d && model.scale == scale_selection{main_scale{1}};
        });
    }));
    EXPECT_EQ(scale([](const auto& model) { return model.mapping_mode; }), models::mapping_mode::mapped);
    EXPECT_EQ(page(), fluxplay_page);

    // The MIDI thread's engines take the scale after the Event thread's
    // model: F4 (65), outside D major, is played on the keybed's group 5,
    // which they play, until it comes back mapped up to F#4 (66) on their
    // destination group 1.
    auto& coprocessor = simulated->coprocessor();
    const midi::universal_packet mapped_on{{0x20904264, 0, 0, 0}};
    const midi::universal_packet mapped_off{{0x20804200, 0, 0, 0}};
    ASSERT_TRUE(testing::process_events_until([&] {
        const std::size_t from = coprocessor.midi_packets().size();
        if (!coprocessor.send_midi(midi_stream({{{0x24904164, 0, 0, 0}}, {{0x24804100, 0, 0, 0}}}))) {
            return false;
        }
        const auto back = testing::midi_handled(coprocessor, from);
        return back && std::find(back->begin(), back->end(), mapped_on) != back->end();
    }));

    // F4 played twice: on group 1 the engines take nothing while they are
    // on, so it is dropped; on group 5 it comes back mapped, and so does its
    // note off.
    std::size_t from = coprocessor.midi_packets().size();
    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0x20904164, 0, 0, 0}}, {{0x24904164, 0, 0, 0}}})));
    EXPECT_THAT(testing::midi_handled(coprocessor, from), Optional(ElementsAre(mapped_on)));

    from = coprocessor.midi_packets().size();
    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0x24804100, 0, 0, 0}}})));
    EXPECT_THAT(testing::midi_handled(coprocessor, from), Optional(ElementsAre(mapped_off)));
}

}  // namespace
}  // namespace vq::odr::renderer
