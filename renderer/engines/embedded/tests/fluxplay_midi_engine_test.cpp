#include "engines/embedded/fluxplay_midi_engine.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

using vq::midi_support::testing::recording_midi_sender;

constexpr midi::universal_packet channel_pressure{{0x20D02000, 0, 0, 0}};

class FluxplayMidiEngine : public ::testing::Test {
protected:
    void enable_scales(bool on)
    {
        scale_engine_settings settings;
        settings.enabled = on;
        engine.apply_scale_settings(settings);
    }
    void enable_arpeggiator(bool on)
    {
        arpeggiator_settings settings;
        settings.enabled = on;
        engine.apply_arpeggiator_settings(settings);
    }

    std::shared_ptr<recording_midi_sender> target = std::make_shared<recording_midi_sender>();
    std::shared_ptr<midi_note_on_state_tracking_sender> output =
        std::make_shared<midi_note_on_state_tracking_sender>(target);
    fluxplay_midi_engine engine{output};
};

TEST_F(FluxplayMidiEngine, IsActiveWhileScalesOrArpeggiatorAreOn)
{
    EXPECT_FALSE(engine.is_active());
    enable_scales(true);
    EXPECT_TRUE(engine.is_active());
    enable_scales(false);
    enable_arpeggiator(true);
    EXPECT_TRUE(engine.is_active());
}

TEST_F(FluxplayMidiEngine, ChannelPressureWithScalesOnFollowsTheRouting)
{
    enable_scales(true);
    engine.handle_input(channel_pressure);
    ASSERT_EQ(target->calls.size(), 1U) << "scales on, arpeggiator off: straight out";
    EXPECT_EQ(target->calls[0].packets[0], channel_pressure);

    enable_arpeggiator(true);
    engine.handle_input(channel_pressure);
    EXPECT_EQ(target->calls.size(), 1U) << "arpeggiator on: into the arpeggiator";

    enable_arpeggiator(false);
    engine.handle_input(channel_pressure);
    EXPECT_EQ(target->calls.size(), 2U) << "arpeggiator off again: straight out";
}

TEST_F(FluxplayMidiEngine, WithScalesOffTheArpeggiatorHearsTheInputGroupOnly)
{
    engine.handle_input({{0x20903C64, 0, 0, 0}});
    engine.handle_input({{0x21904064, 0, 0, 0}});
    EXPECT_EQ(engine.arpeggiator().held_notes().size(), 1U);

    // With the scales on the arpeggiator hears only what they send: a key
    // off the scale plays nothing, a key on it its note.
    scale_engine_settings learn;
    learn.enabled = true;
    learn.engine = simple_scale_engine_settings{models::mapping_mode::learn, 60, *scale_offsets(main_scale{1})};
    engine.apply_scale_settings(learn);
    engine.handle_input({{0x20903D64, 0, 0, 0}});
    EXPECT_EQ(engine.arpeggiator().held_notes().size(), 1U);
    EXPECT_TRUE(target->calls.empty());
    engine.handle_input({{0x20904364, 0, 0, 0}});
    EXPECT_EQ(engine.arpeggiator().held_notes().size(), 2U);
    ASSERT_EQ(target->calls.size(), 1U);
    EXPECT_EQ(target->calls[0].packets.at(0), (midi::universal_packet{{0x20904364, 0, 0, 0}}));
}

TEST_F(FluxplayMidiEngine, MidiConfigurationSetsTheGroups)
{
    models::midi_configuration_data configuration;
    configuration.input_note_group = 4;
    configuration.destination_group = 6;
    engine.apply_midi_configuration(configuration);
    EXPECT_EQ(engine.input_note_group(), 4);
    EXPECT_EQ(engine.scale_engines().output_group(), 6);
    EXPECT_EQ(engine.arpeggiator().output_group(), 6);

    engine.handle_input({{0x20903C64, 0, 0, 0}});
    engine.handle_input({{0x24903C64, 0, 0, 0}});
    EXPECT_EQ(engine.arpeggiator().held_notes().size(), 1U);
}

}  // namespace
}  // namespace vq::odr::renderer
