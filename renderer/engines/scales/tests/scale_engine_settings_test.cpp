/*
 * Checks how a scale model becomes engine settings: its mode and scale choose the variant
 * alternative, and its other fields fill that alternative from tables. scale_engine_index is
 * compared with the index of the built variant, since both must name the same engine for a model.
 * A value without a table row gives no settings and a warning, while a model that is only disabled
 * still converts.
 */
#include "engines/scales/scale_engine_settings.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

// Sets only what picks the engine; each test fills in the further fields that its mode reads.
models::scale_model_data scale_model(models::scale_mode mode, scale_selection scale)
{
    models::scale_model_data data;
    data.enabled = true;
    data.scale_mode = mode;
    data.scale = scale;
    return data;
}

TEST(ScaleEngineSettings, HarmonizerTakesTheChromaticEngineOnlyForTheChromaticScale)
{
    auto data = scale_model(models::scale_mode::harmonizer, main_scale{0});
    data.chromatic_chord = models::chromatic_chord::major;
    data.position = -2;
    auto settings = make_scale_engine_settings(data);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->engine.index(), 1u);
    EXPECT_EQ(scale_engine_index(data), 1u);
    const auto& chromatic = std::get<1>(settings->engine);
    EXPECT_EQ(std::vector<int>(chromatic.intervals.begin(), chromatic.intervals.end()), (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(chromatic.position, -2);

    // Ionian holds the notes of major, and still is not the chromatic scale.
    data.scale = modes_scale{0};
    // chromatic_chord is still set from before, which shows that the scale alone decides between
    // the two harmonizers.
    data.diatonic_chord = models::diatonic_chord::root_3rd_5th;
    settings = make_scale_engine_settings(data);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->engine.index(), 2u);
    EXPECT_EQ(scale_engine_index(data), 2u);
    EXPECT_EQ(std::get<2>(settings->engine).chord_type.size(), 3u);
    // Degrees count from zero in scale steps, so a third is degree 2.
    EXPECT_EQ(std::get<2>(settings->engine).chord_type[1].degree, 2);
}

TEST(ScaleEngineSettings, ChordSetTakesTheSetAndTheRootNote)
{
    auto data = scale_model(models::scale_mode::chord_set, main_scale{3});
    data.root_note = models::root_note::f;
    data.chord_set = models::chord_set::minor_2;
    data.auto_position = true;
    const auto settings = make_scale_engine_settings(data);
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->engine.index(), 3u);
    const auto& chords = std::get<3>(settings->engine);
    // Roots are counted up from middle C: f is 60 + 5.
    EXPECT_EQ(chords.root_note, 65);
    EXPECT_EQ(chords.bass_offsets, chord_sets[9].bass);
    EXPECT_EQ(chords.chords[4][2], chord_sets[9].chords[4][2]);
    EXPECT_TRUE(chords.auto_position);
    EXPECT_EQ(scale_engine_index(data), 3u);
}

TEST(ScaleEngineSettings, ScaleModeGivesRootAndOffsetsAlsoWhenDisabled)
{
    auto data = scale_model(models::scale_mode::scale, main_scale{6});
    data.root_note = models::root_note::b;
    data.mapping_mode = models::mapping_mode::easy;
    data.enabled = false;
    const auto settings = make_scale_engine_settings(data);
    ASSERT_TRUE(settings);
    // Being disabled travels as a flag, and the engine part is built in full all the same.
    EXPECT_FALSE(settings->enabled);
    EXPECT_EQ(scale_engine_index(data), 0u);
    EXPECT_EQ(std::get<0>(settings->engine),
              (simple_scale_engine_settings{models::mapping_mode::easy, 71,
                                            scale_offset_table{0, -1, -2, 0, -1, 0, 0, 0, -1, 1, 0, 1}}));
}

TEST(ScaleEngineSettings, ValuesPastTheirTablesAreRefusedWithAWarning)
{
    // Jazz values end at 14, so 15 is the first one without a row. The models below are each wrong
    // in one field, so a refusal can be traced to that field.
    auto bad_scale = scale_model(models::scale_mode::scale, jazz_scale{15});
    auto bad_chromatic = scale_model(models::scale_mode::harmonizer, main_scale{0});
    bad_chromatic.chromatic_chord = static_cast<models::chromatic_chord>(15);
    auto bad_diatonic = scale_model(models::scale_mode::harmonizer, main_scale{1});
    bad_diatonic.diatonic_chord = static_cast<models::diatonic_chord>(7);
    auto bad_set = scale_model(models::scale_mode::chord_set, main_scale{0});
    bad_set.chord_set = static_cast<models::chord_set>(16);
    for (const auto& data : {bad_scale, bad_chromatic, bad_diatonic, bad_set}) {
        // A new capture per model keeps the warning of an earlier case from satisfying this one.
        vq::testing::log_capture log;
        EXPECT_FALSE(make_scale_engine_settings(data));
        // The index function still answers for a refused model, which is why it can label the
        // failure.
        EXPECT_TRUE(log.contains("warning: make_scale_engine_settings:")) << scale_engine_index(data);
    }
    // The chord set engine does not read the scale.
    auto set_with_bad_scale = scale_model(models::scale_mode::chord_set, jazz_scale{15});
    EXPECT_TRUE(make_scale_engine_settings(set_with_bad_scale));
}

}  // namespace
}  // namespace vq::odr::renderer
