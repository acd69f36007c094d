/*
 * Covers the scale and chord encoders, first on a bare ScaleMode and then filled by the device's
 * and the host's engine. ScaleMode swaps the menu on the chord type encoder with the chord mode.
 * The on-board engine turns the values of a device record into places in its own lists, while the
 * external one takes over lists and selections from the host. Counts of itemsChanged and
 * scaleModeChanged tell a refilled list from a moved index, which is why several tests feed one
 * engine a sequence of records.
 */
#include "viewmodels/fluxplay/scale_models.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <initializer_list>

namespace vq::odr::renderer {
namespace {

class ScaleModels : public ::testing::Test {
protected:
    testing::qt_application app;
};

bool visible(const ScaleMode& mode, int slot)
{
    return mode.scaleRowModel()->parameter(slot)->visible();
}

TEST_F(ScaleModels, ChordModesShowTheirEncodersAndTheSameModeWithoutForceDoesNothing)
{
    ScaleMode mode;
    EXPECT_EQ(mode.chordMode(), ScaleMode::Off);
    for (int slot = ScaleMode::RootNote; slot <= ScaleMode::ChordModeSlot; ++slot) {
        EXPECT_TRUE(visible(mode, slot)) << slot;
    }
    EXPECT_FALSE(visible(mode, ScaleMode::ChordType));
    EXPECT_FALSE(visible(mode, ScaleMode::Position));
    EXPECT_FALSE(visible(mode, 7));
    EXPECT_EQ(mode.chordModeMenu().value(), 0);

    // The encoder stays the same object through the mode changes; what is swapped is the value
    // model it holds.
    ErpParameter* chordType = mode.scaleRowModel()->parameter(ScaleMode::ChordType);
    mode.setChordMode(ScaleMode::ChordSet);
    EXPECT_EQ(chordType->value(), &mode.chordSetMenu());
    EXPECT_EQ(mode.chordModeMenu().valueString(), "Chord Set");
    EXPECT_FALSE(visible(mode, ScaleMode::Bank));
    EXPECT_FALSE(visible(mode, ScaleMode::ScaleType));
    EXPECT_FALSE(visible(mode, ScaleMode::KeyMode));
    EXPECT_TRUE(visible(mode, ScaleMode::ChordType));
    EXPECT_TRUE(visible(mode, ScaleMode::Position));

    QSignalSpy value(chordType, &ErpParameter::valueChanged);
    mode.setChordMode(ScaleMode::ChordSet);
    EXPECT_EQ(value.count(), 0);

    mode.setChordMode(ScaleMode::Harmonizer);
    EXPECT_EQ(chordType->value(), &mode.harmonizerMenu());
    EXPECT_TRUE(visible(mode, ScaleMode::Bank));
    // Off keeps the chord menu on the hidden encoder; the menus outlive the swap.
    mode.setChordMode(ScaleMode::Off);
    EXPECT_EQ(chordType->value(), &mode.harmonizerMenu());
    // ScaleMode keeps plain pointers to its chord menus. Had a swap queued the replaced menu for
    // deletion, it would go now and the next setChordMode() would put a dangling one on the
    // encoder.
    testing::qt_application::run_deferred_deletes();
    mode.setChordMode(ScaleMode::ChordSet);
    EXPECT_EQ(chordType->value(), &mode.chordSetMenu());
}

TEST_F(ScaleModels, UserChordIsAddedOnceAndRemoved)
{
    ScaleMode mode;
    mode.setUserChordsEnabled(true);
    mode.setUserChordsEnabled(true);
    EXPECT_EQ(mode.chordModeMenu().items(),
              QStringList({"Off", "Harmonizer", "Chord Set", "User Chord"}));
    mode.setUserChordsEnabled(false);
    // Removing takes an item off the menu, so a second call must not take Chord Set as well.
    mode.setUserChordsEnabled(false);
    EXPECT_EQ(mode.chordModeMenu().items().size(), 3);
}

TEST_F(ScaleModels, SpokenRootNamesAndAnIndexPastTheNotes)
{
    ScaleMode mode;
    // Four items are enough, as the spoken names are looked up by index among the twelve notes and
    // not in the menu.
    mode.rootNote().setItemsAndIcons({"C", "C#", "D", "Eb"}, {});
    mode.rootNote().setValue(3);
    mode.updateAccessibleRootNote(3);
    EXPECT_EQ(mode.rootNote().accessibleText(), "E-Flat");
    EXPECT_EQ(mode.rootNote().valueString(), "Eb");
    // The menu still stands on 3; the index passed in alone picks the text. 12 is the first index
    // past the notes 0 to 11 and leaves the last text in place.
    mode.updateAccessibleRootNote(1);
    EXPECT_EQ(mode.rootNote().accessibleText(), "C-Sharp");
    mode.updateAccessibleRootNote(12);
    EXPECT_EQ(mode.rootNote().accessibleText(), "C-Sharp");
}

// Bank 0, 1 or 2 and any value, also past the bank's scales.
models::scale_model_data on_board(int bank, std::uint32_t scale)
{
    models::scale_model_data data;
    // The type stored in data.scale picks the bank and its number the scale; a bank other than 0
    // or 1 becomes jazz.
    if (bank == 0) {
        data.scale = main_scale{scale};
    } else if (bank == 1) {
        data.scale = modes_scale{scale};
    } else {
        data.scale = jazz_scale{scale};
    }
    return data;
}

TEST_F(ScaleModels, OnBoardStartsOnTheChromaticScaleWithTheChromaticChords)
{
    OnBoardScaleEngineModel engine;
    const ScaleMode& mode = *engine.scaleMode();
    EXPECT_EQ(mode.rootNote().valueString(), "C");
    EXPECT_EQ(mode.rootNote().accessibleText(), "c");
    EXPECT_EQ(mode.bank().valueString(), "Main");
    EXPECT_EQ(mode.scaleType().valueString(), "Chromatic");
    EXPECT_EQ(mode.keyMode().valueString(), "Mapped");
    EXPECT_EQ(mode.position().valueString(), "Root");
    // The harmonizer list is filled even while the chord mode is Off. The chromatic scale brings
    // 15 chords, a scale such as Major 7.
    EXPECT_EQ(mode.harmonizerMenu().items().size(), 15);
    EXPECT_EQ(mode.chordSetMenu().valueString(), "Major 1");
    EXPECT_EQ(mode.chordMode(), ScaleMode::Off);
}

TEST_F(ScaleModels, OnBoardPositionRules)
{
    OnBoardScaleEngineModel engine;
    const ScaleMode& mode = *engine.scaleMode();
    // The index is the expected place in the position menu. Plain positions land on position + 9,
    // so -8 is 1, 0 is 9 and 8 is 17; 12 gives 21, past the list, and has no text. Automatic uses
    // the Auto entries at the two ends, 0 for -1 and 18 for 3.
    struct Case {
        int position;
        bool automatic;
        int index;
        const char* text;
    };
    for (const Case& c : {Case{-8, false, 1, "-8"}, Case{0, false, 9, "Root"}, Case{8, false, 17, "8"},
                          Case{-1, true, 0, "Auto"}, Case{3, true, 18, "Auto"}, Case{12, false, 21, ""}}) {
        auto data = on_board(0, 0);
        data.position = c.position;
        data.auto_position = c.automatic;
        engine.setScaleData(data);
        EXPECT_EQ(mode.position().value(), c.index) << c.position;
        EXPECT_EQ(mode.position().valueString(), c.text) << c.position;
    }
}

TEST_F(ScaleModels, OnBoardChromaticRuleChoosesTheHarmonizerList)
{
    OnBoardScaleEngineModel engine;
    const ScaleMode& mode = *engine.scaleMode();
    QSignalSpy items(&mode.harmonizerMenu(), &MenuErpValueModel::itemsChanged);
    QSignalSpy scaleChanged(&engine, &ScaleEngineModel::scaleModeChanged);

    auto data = on_board(0, 1);
    data.diatonic_chord = models::diatonic_chord::root_3rd_5th;
    engine.setScaleData(data);
    EXPECT_EQ(mode.scaleType().valueString(), "Major");
    EXPECT_EQ(mode.harmonizerMenu().items().size(), 7);
    EXPECT_EQ(mode.harmonizerMenu().valueString(), "1-3-5");
    EXPECT_EQ(items.count(), 1);
    EXPECT_EQ(scaleChanged.count(), 1);

    // The chromatic chord is ignored as long as the scale is not chromatic, so neither text nor
    // list moves.
    data.chromatic_chord = models::chromatic_chord::minor;
    engine.setScaleData(data);
    EXPECT_EQ(mode.harmonizerMenu().valueString(), "1-3-5");
    EXPECT_EQ(items.count(), 1);

    data = on_board(2, 4);
    data.chromatic_chord = models::chromatic_chord::minor;
    engine.setScaleData(data);
    EXPECT_EQ(mode.bank().valueString(), "Jazz");
    EXPECT_EQ(mode.scaleType().valueString(), "Mixo ♭9♭13");

    // Back on scale 0 of the main bank the chromatic list returns. The count of 2 also shows that
    // going from Major to the jazz scale kept the 7 chords in place.
    data = on_board(0, 0);
    data.chromatic_chord = models::chromatic_chord::minor;
    engine.setScaleData(data);
    EXPECT_EQ(mode.harmonizerMenu().valueString(), "Minor");
    EXPECT_EQ(items.count(), 2);
}

TEST_F(ScaleModels, OnBoardChordModeAndEnabledOnly)
{
    OnBoardScaleEngineModel engine;
    const ScaleMode& mode = *engine.scaleMode();
    QSignalSpy enabled(&engine, &ScaleEngineModel::enabledChanged);
    QSignalSpy scaleChanged(&engine, &ScaleEngineModel::scaleModeChanged);

    auto data = on_board(0, 0);
    data.enabled = true;
    engine.setScaleData(data);
    EXPECT_TRUE(engine.enabled());
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_EQ(scaleChanged.count(), 1);

    data.scale_mode = models::scale_mode::chord_set;
    engine.setScaleData(data);
    EXPECT_EQ(mode.chordMode(), ScaleMode::ChordSet);
    // Two more signals: one for the changed record, as with the first, and one for the chord mode.
    EXPECT_EQ(scaleChanged.count(), 3);

    // Cast straight to ScaleMode::ChordMode, 3 would be UserChord. The on-board engine keeps the
    // mode it has instead, and the record still signals once.
    data.scale_mode = static_cast<models::scale_mode>(3);
    engine.setScaleData(data);
    EXPECT_EQ(mode.chordMode(), ScaleMode::ChordSet);
    EXPECT_EQ(scaleChanged.count(), 4);

    // A scale past the bank's fifteen shows no text.
    engine.setScaleData(on_board(1, 30));
    EXPECT_EQ(mode.scaleType().valueString(), "");
}

models::item_selection_list menu(std::initializer_list<const char*> items, std::uint32_t selection)
{
    models::item_selection_list list;
    for (const char* item : items) {
        list.items.emplace_back(item);
    }
    list.selection = selection;
    return list;
}

TEST_F(ScaleModels, ExternalAppliesAlternativesWholeAndUpdatesTheSameInPlace)
{
    ExternalScaleEngineModel engine;
    const ScaleMode& mode = *engine.scaleMode();
    QSignalSpy scaleChanged(&engine, &ScaleEngineModel::scaleModeChanged);

    models::fluxplay_harmonizer_settings harmonizer;
    harmonizer.root_note = menu({"C", "Db"}, 1);
    harmonizer.scale.bank = menu({"Classic"}, 0);
    harmonizer.scale.type = menu({"Major", "Minor"}, 1);
    harmonizer.key_mapping = menu({"Guide"}, 0);
    harmonizer.type = menu({"Third", "Fifth"}, 0);
    harmonizer.position = menu({"Low", "High"}, 1);
    engine.setData(true, harmonizer, true);
    EXPECT_TRUE(engine.enabled());
    EXPECT_EQ(mode.chordMode(), ScaleMode::Harmonizer);
    EXPECT_EQ(mode.chordModeMenu().items().size(), 4);
    // Spoken by index, so the host's Db reads C-Sharp.
    EXPECT_EQ(mode.rootNote().accessibleText(), "C-Sharp");
    EXPECT_EQ(mode.scaleType().valueString(), "Minor");
    EXPECT_EQ(mode.position().valueString(), "High");
    EXPECT_EQ(scaleChanged.count(), 1);

    QSignalSpy items(&mode.harmonizerMenu(), &MenuErpValueModel::itemsChanged);
    // Same alternative with the same items: only the index moves, without a scaleModeChanged.
    harmonizer.type.selection = 1;
    engine.setData(true, harmonizer, true);
    EXPECT_EQ(mode.harmonizerMenu().valueString(), "Fifth");
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(scaleChanged.count(), 1);

    models::fluxplay_user_chord_settings user;
    user.root_note = menu({"C"}, 0);
    user.type = menu({"Mine"}, 0);
    // Another alternative sets the chord mode too, and the chord type encoder then carries the
    // user chord menu.
    engine.setData(true, user, true);
    EXPECT_EQ(mode.chordMode(), ScaleMode::UserChord);
    EXPECT_EQ(mode.scaleRowModel()->parameter(ScaleMode::ChordType)->valueString(), "Mine");
    EXPECT_EQ(scaleChanged.count(), 2);
}

}  // namespace
}  // namespace vq::odr::renderer
