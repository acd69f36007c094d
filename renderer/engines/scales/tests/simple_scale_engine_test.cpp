/*
 * Checks the engine that plays one note per key, as given by the mapping mode, root and scale last
 * applied. Each test sets these through apply(), sends packets and compares the recorded output. A
 * sounding key keeps the note it started, so new settings change later presses but not the release
 * of a held key.
 */
#include "engines/scales/simple_scale_engine.hpp"

#include "base/testing/log_capture.hpp"
#include "engines/scales/tests/scale_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using namespace testing;
using vq::midi_support::testing::recording_midi_sender;

class SimpleScaleEngine : public ::testing::Test {
protected:
    void apply(models::mapping_mode mode, int root, const scale_selection& scale)
    {
        // The scale must have a row, as the pointer is not checked.
        engine.apply_settings({mode, static_cast<std::int8_t>(root), *scale_offsets(scale)});
    }

    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    std::unique_ptr<scale_channel_blocks> channels = std::make_unique<scale_channel_blocks>();
    // Declared last because its initialiser uses the two members above.
    simple_scale_engine engine{output, *channels};
};

TEST_F(SimpleScaleEngine, MappedPlaysTheKeysScaleNote)
{
    apply(models::mapping_mode::mapped, 62, main_scale{1});
    engine.handle_packet(on(63));
    engine.handle_packet(on(61));
    EXPECT_EQ(sent(*output), (calls{"on 64/100", "on 61/100"}));
}

TEST_F(SimpleScaleEngine, ReleaseFollowsWhatWasPlayedAfterTheLayoutChanged)
{
    apply(models::mapping_mode::mapped, 60, main_scale{1});
    engine.handle_packet(on(61));
    apply(models::mapping_mode::guide, 60, main_scale{1});
    engine.handle_packet(off(61));
    // Under guide, key 61 would play 61, but the release must end 62, or that note would hang.
    EXPECT_EQ(sent(*output), (calls{"on 62/100", "off 62/40"}));
}

TEST_F(SimpleScaleEngine, LearnSilencesOffScaleKeysWithADebugLine)
{
    vq::testing::log_capture log;
    apply(models::mapping_mode::learn, 60, main_scale{1});
    engine.handle_packet(on(61, 64));
    // A silenced key makes no entry, which decides how its release is treated below.
    EXPECT_TRUE(output->calls.empty());
    EXPECT_TRUE(log.contains("debug: simple_scale_engine: handle_note_on could not remap note at key: 61, packet: "
                             "Note On: note 61, velocity 0.5"));
    // Its release has no entry and passes as it came.
    engine.handle_packet(off(61));
    EXPECT_EQ(sent(*output), (calls{"1: off 61/40"}));
}

TEST_F(SimpleScaleEngine, NothingPlaysBeforeSettings)
{
    engine.handle_packet(on(60));
    // Without settings a note-on is dropped, not passed through.
    EXPECT_TRUE(output->calls.empty());
}

}  // namespace
}  // namespace vq::odr::renderer
