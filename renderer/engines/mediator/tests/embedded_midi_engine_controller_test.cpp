/*
 * Checks how the controller converts arpeggiator sets and what it publishes when a scale is
 * invalid. The conversion tests call the static function directly on a model whose sets differ, so
 * that a result shows which set it came from. The scale test drives a controller with a recording
 * mediator and looks at the records it received.
 */
#include "engines/mediator/embedded_midi_engine_controller.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

// Sets differ in sequence number, swing and octaves: set 2 has 2, 0.5 and 4. The rates and the
// mode keep the model's defaults, and the expectations below rely on them.
models::arpeggiator_model_data arpeggiator_with_distinct_sets()
{
    models::arpeggiator_model_data arpeggiator;
    arpeggiator.enabled = true;
    arpeggiator.hold = true;
    for (std::uint8_t i = 0; i < 4; ++i) {
        auto& set = arpeggiator.shortcuts[i];
        set.type = models::arpeggiator_type::down;
        set.sequence_number = i;
        set.swing = 0.25F * i;
        set.gate = 0.5F;
        set.octaves = static_cast<std::uint8_t>(i + 2);
        set.dynamic = 0.75F;
        set.retrigger = 3;
        set.repeat = 4;
        set.offset = -2;
        set.inversion = 1;
        set.min_key = 10;
        set.max_key = 100;
    }
    return arpeggiator;
}

TEST(EmbeddedMidiEngineController, TheArpeggioTakesEveryFieldOfTheCurrentSet)
{
    auto arpeggiator = arpeggiator_with_distinct_sets();
    arpeggiator.mode = models::arpeggiator_mode::arpeggiator;
    arpeggiator.current_shortcut = 2;
    const auto settings = embedded_midi_engine_controller::convert_arpeggiator(arpeggiator);
    EXPECT_TRUE(settings.enabled);
    // An assertion that ends the test, since std::get<0> would throw if the variant held note
    // repeat.
    ASSERT_EQ(settings.engine.index(), 0U);
    // The rate is the default of set 2; swing 0.5 is 0.25 * 2 and octaves 4 is 2 + 2.
    const arpeggiator_engine_settings expected{models::arpeggiator_type::down,
                                               models::arpeggiator_rate::sixteenth_triplet,
                                               2,
                                               0.5F,
                                               4,
                                               0.75F,
                                               0.5F,
                                               3,
                                               4,
                                               -2,
                                               1,
                                               10,
                                               100,
                                               true};
    EXPECT_EQ(std::get<0>(settings.engine), expected);
}

TEST(EmbeddedMidiEngineController, NoteRepeatCarriesOnlyRateSwingGateAndHold)
{
    // The mode is left alone, so this test also depends on note repeat being the model's default.
    auto arpeggiator = arpeggiator_with_distinct_sets();
    arpeggiator.current_shortcut = 1;
    const auto settings = embedded_midi_engine_controller::convert_arpeggiator(arpeggiator);
    ASSERT_EQ(settings.engine.index(), 1U);
    const note_repeat_engine_settings expected{models::arpeggiator_rate::sixteenth, 0.25F, 0.5F, true};
    EXPECT_EQ(std::get<1>(settings.engine), expected);
}

TEST(EmbeddedMidiEngineController, AShortcutPastTheFourSetsTakesTheFirstWithAWarning)
{
    vq::testing::log_capture log;
    auto arpeggiator = arpeggiator_with_distinct_sets();
    arpeggiator.current_shortcut = 9;
    const auto settings = embedded_midi_engine_controller::convert_arpeggiator(arpeggiator);
    // Swing 0 identifies set 0, because sets 1 to 3 have 0.25, 0.5 and 0.75.
    EXPECT_EQ(std::get<1>(settings.engine).swing, 0.0F);
    EXPECT_TRUE(log.contains("warning: embedded_midi_engine_controller::convert_arpeggiator: shortcut 9"));
}

// Counts the scale records that reach the MIDI thread.
class scale_recording_mediator : public abstract_embedded_midi_engine_thread_mediator {
public:
    // Both ways of publishing a scale append to the same list, so its size counts them together
    // and its order is the order of the calls.
    void set_scale_settings(const scale_engine_settings& settings) override { scales.push_back(settings); }
    void set_arpeggiator_settings(const arpeggiator_settings&) override {}
    void set_all_settings(const scale_engine_settings& scale, const arpeggiator_settings&,
                          const models::midi_configuration_data&) override
    {
        scales.push_back(scale);
    }
    void set_midi_configuration(const models::midi_configuration_data&) override {}
    std::vector<scale_engine_settings> scales;
};

TEST(EmbeddedMidiEngineController, AScalePastItsTableKeepsThePreviousScaleSettings)
{
    scale_recording_mediator mediator;
    embedded_midi_engine_controller controller;
    controller.set_thread_mediator(&mediator);
    models::fluxplay_engine_model_data data;
    data.scale_model.enabled = true;
    data.scale_model.root_note = models::root_note::d;
    controller.model_changed(data);

    data.scale_model.scale = jazz_scale{15};
    // Created after the first model_changed, so the warning found below can only come from the two
    // calls that follow.
    vq::testing::log_capture log;
    controller.scale_changed(data);
    controller.model_changed(data);
    EXPECT_TRUE(log.contains("warning: make_scale_engine_settings: scale 15 of bank 2 does not exist"));
    // One record comes from each model_changed; scale_changed with the invalid scale adds none.
    ASSERT_EQ(mediator.scales.size(), 2u);
    // The second record still carries the D set at the start, as MIDI note 62, two semitones above
    // middle C at 60.
    EXPECT_EQ(std::get<0>(mediator.scales[1].engine).root_note, 62);
}

}  // namespace
}  // namespace vq::odr::renderer
