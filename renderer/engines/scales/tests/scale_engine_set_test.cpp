/*
 * Checks the set that passes packets to one of four scale engines: which engine a settings value
 * selects, and what survives a change of settings. Tests call apply_settings, send packets and
 * compare the recorded output. Keys held across a switch must still release the notes they
 * started, and the chord anchor must last from one chord engine to another, but not through the
 * simple engine or a spell switched off.
 */
#include "engines/scales/scale_engine_set.hpp"

#include "engines/scales/tests/scale_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using namespace testing;
using vq::midi_support::testing::recording_midi_sender;
using models::mapping_mode;

// The numbers must follow the order of the alternatives in the settings variant, as
// selected_engine() is compared with them.
scale_engine_settings settings_of(std::size_t engine, bool enabled = true, bool auto_position = false)
{
    const scale_offset_table& major = *scale_offsets(main_scale{1});
    scale_engine_settings settings;
    settings.enabled = enabled;
    switch (engine) {
    case 0:
        settings.engine = simple_scale_engine_settings{mapping_mode::mapped, 60, major};
        break;
    case 1:
        settings.engine = chromatic_harmonizer_settings{mapping_mode::guide, 60,       *scale_offsets(main_scale{0}),
                                                        chord_types[3],      0,        auto_position};
        break;
    case 2:
        settings.engine = diatonic_harmonizer_settings{mapping_mode::mapped, 60, major, voicings[1], 0, auto_position};
        break;
    default:
        settings.engine =
            chord_set_engine_settings{60, chord_sets[0].chords, chord_sets[0].bass, 0, auto_position};
        break;
    }
    return settings;
}

class ScaleEngineSet : public ::testing::Test {
protected:
    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    scale_engine_set set{output};
};

TEST_F(ScaleEngineSet, EachAlternativePlaysThroughItsOwnEngine)
{
    EXPECT_FALSE(set.is_active());
    const struct {
        std::size_t engine;
        const char* played;
    } cases[] = {
        {0, "on 62/100"},
        {1, "on 61/100, on 65/100, on 68/100"},
        {2, "on 62/100, on 65/100"},
        {3, "on 52/100, on 64/100, on 67/100, on 71/100"},
    };
    for (const auto& c : cases) {
        set.apply_settings(settings_of(c.engine));
        EXPECT_EQ(set.selected_engine(), c.engine);
        set.handle_packet(on(61));
        set.handle_packet(off(61));
        const calls played = sent(*output);
        // One call for the press and one for the release; the assertion also guards the index
        // below.
        ASSERT_EQ(played.size(), 2u) << c.engine;
        EXPECT_EQ(played[0], c.played) << c.engine;
    }
}

TEST_F(ScaleEngineSet, AfterSwitchingOffHeldKeysStillReleaseAndTakePressure)
{
    set.set_output_group(4);
    set.apply_settings(settings_of(3));
    set.handle_packet(on(60));
    // Selects another engine and disables the set in one step, while key 60 still holds four notes
    // of the chord set.
    set.apply_settings(settings_of(0, false));
    set.handle_packet(on(61));
    set.handle_packet(off(61));
    set.handle_packet(pressure(61, 9));
    // Key 61 was pressed after the switch, so neither its note-on nor its release nor its pressure
    // sends anything.
    EXPECT_EQ(sent(*output), (calls{"on 48/100#4, on 64/100#4, on 67/100#4, on 72/100#4"}));
    set.handle_packet(pressure(60, 9));
    set.handle_packet(on(60, 0));
    EXPECT_EQ(sent(*output), (calls{"pp 48/9#4, pp 64/9#4, pp 67/9#4, pp 72/9#4", "off 48/64#4, off 64/64#4, off 67/64#4, off 72/64#4"}));
    set.handle_packet(off(60));
    // The velocity-zero note-on already ended the key, and with the set off a release without an
    // entry is not passed on.
    EXPECT_TRUE(output->calls.empty());
}

TEST_F(ScaleEngineSet, AnchorsEmptyOnActivationAndOnLeavingTheSimpleEngine)
{
    set.apply_settings(settings_of(3, true, true));
    set.handle_packet(on(60, 100, 2));
    set.handle_packet(on(67, 100, 2));
    // Steered towards the first chord.
    EXPECT_EQ(sent(*output).back(), "on 50/100@2, on 65/100@2, on 69/100@2, on 74/100@2");
    // Another chord engine keeps the anchor.
    set.apply_settings(settings_of(2, true, true));
    set.apply_settings(settings_of(3, true, true));
    set.handle_packet(on(67, 100, 2));
    EXPECT_EQ(sent(*output).back(), "on 50/100@2, on 65/100@2, on 69/100@2, on 74/100@2");
    // The simple engine and back: a new anchor.
    set.apply_settings(settings_of(0));
    set.apply_settings(settings_of(3, true, true));
    set.handle_packet(on(67, 100, 2));
    // Without an anchor the chord is 62, 65, 69. With one, 62 had been raised an octave to 74 and
    // the bass stayed at 50, so the two outputs tell whether the anchor was kept.
    EXPECT_EQ(sent(*output).back(), "on 50/100@2, on 62/100@2, on 65/100@2, on 69/100@2");
    // Off and on again: a new anchor.
    set.handle_packet(on(60, 100, 2));
    set.apply_settings(settings_of(3, false, true));
    set.apply_settings(settings_of(3, true, true));
    set.handle_packet(on(67, 100, 2));
    EXPECT_EQ(sent(*output).back(), "on 50/100@2, on 62/100@2, on 65/100@2, on 69/100@2");
}

}  // namespace
}  // namespace vq::odr::renderer
