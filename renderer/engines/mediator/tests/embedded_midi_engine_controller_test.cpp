#include "engines/mediator/embedded_midi_engine_controller.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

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
    ASSERT_EQ(settings.engine.index(), 0U);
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
    EXPECT_EQ(std::get<1>(settings.engine).swing, 0.0F);
    EXPECT_TRUE(log.contains("warning: embedded_midi_engine_controller::convert_arpeggiator: shortcut 9"));
}

}  // namespace
}  // namespace vq::odr::renderer
