/*
 * Checks the arpeggiator page's view models, from the plain row model up to the two engines that
 * fill it. A bare ArpModel is driven through its mode toggle and setPage(), and a float range
 * value through setRange() and setValue(). The on-board engine then takes device records through
 * setArpeggiatorData(), and the external engine takes host settings, in one of two alternatives,
 * through setData(). Results are read back as texts, visibility and button states, while spies
 * count the signals from the moment they are created.
 */
#include "viewmodels/fluxplay/arp_models.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <initializer_list>

namespace vq::odr::renderer {
namespace {

using models::arpeggiator_mode;
using models::arpeggiator_rate;

class ArpModels : public ::testing::Test {
protected:
    testing::qt_application app;
};

bool visible(const ArpModel& arp, int encoder)
{
    return arp.row(0)->parameter(encoder)->visible();
}

TEST_F(ArpModels, ANewModelIsInNoteRepeatOnOnePageWithTheArpeggiatorParametersHidden)
{
    ArpModel arp;
    EXPECT_TRUE(arp.noteRepeatSelected());
    EXPECT_EQ(arp.arpRowModel(), arp.row(0));
    EXPECT_EQ(arp.row(0)->numPages(), 1);
    EXPECT_EQ(arp.row(1)->currentPage(), 1);
    EXPECT_EQ(arp.row(1)->numPages(), 2);
    for (int encoder : {ArpModel::Type, ArpModel::Sequence, ArpModel::Octaves, ArpModel::Dynamic}) {
        EXPECT_FALSE(visible(arp, encoder)) << encoder;
    }
    for (int encoder : {ArpModel::Mode, ArpModel::Rate, ArpModel::Swing, ArpModel::Gate}) {
        EXPECT_TRUE(visible(arp, encoder)) << encoder;
    }
    EXPECT_EQ(arp.row(0)->parameter(ArpModel::Mode)->valueString(), "Note Repeat");
    EXPECT_EQ(arp.row(1)->parameter(ArpModel::MaxKey)->name(), "Max Key");
    EXPECT_FALSE(arp.row(1)->parameter(6)->visible());
    EXPECT_TRUE(arp.shortcutButton(0)->checkable());
}

TEST_F(ArpModels, TheModeToggleShowsTheArpeggiatorPageAndNoteRepeatReturnsToTheFirstPage)
{
    ArpModel arp;
    QSignalSpy rowChanged(&arp, &ArpModel::arpRowModelChanged);
    QSignalSpy modeChanged(&arp, &ArpModel::noteRepeatSelectedChanged);

    // The toggle is on for note repeat, so switching it off selects the arpeggiator and the first
    // row goes from one page to two.
    arp.mode().setOn(false);
    EXPECT_EQ(modeChanged.count(), 1);
    EXPECT_EQ(arp.row(0)->numPages(), 2);
    EXPECT_TRUE(visible(arp, ArpModel::Type));
    EXPECT_TRUE(visible(arp, ArpModel::Dynamic));

    arp.setPage(1);
    EXPECT_EQ(arp.arpRowModel(), arp.row(1));
    // Note repeat has no second page, so the model falls back from page 1 to page 0 by itself.
    // That is the second row change; setPage(1) above was the first.
    arp.mode().setOn(true);
    EXPECT_EQ(arp.page(), 0);
    EXPECT_EQ(rowChanged.count(), 2);
    EXPECT_EQ(arp.row(0)->numPages(), 1);
    EXPECT_FALSE(visible(arp, ArpModel::Octaves));

    // A page byte past the two rows shows no row.
    arp.setPage(7);
    EXPECT_EQ(arp.arpRowModel(), nullptr);
}

TEST_F(ArpModels, FloatRangeTextsAndPositions)
{
    FluxplayFloatRangeErpValue value;
    EXPECT_EQ(value.parameterStyle(), BaseErpValueModel::Knob);
    QSignalSpy text(&value, &BaseErpValueModel::valueStringChanged);

    value.setRange(0.0F, 1.0F, 0.25F);
    // A range of 0 to 1 is shown as a percentage, 0.25 times 100, and one setRange() call
    // announces one text change although range and value both arrive with it.
    EXPECT_EQ(value.valueString(), "25 %");
    EXPECT_FLOAT_EQ(value.value(), 0.25F);
    EXPECT_EQ(text.count(), 1);

    value.setRange(0.0F, 50.0F, 2.0F);
    // With a range up to 50 the raw value itself is the text, 2 and not its position 2 / 50 =
    // 0.04. Fractions are cut off and not rounded: 2.9 still reads 2.
    EXPECT_EQ(value.valueString(), "2 %");
    value.setValue(2.9F);
    EXPECT_EQ(value.valueString(), "2 %");

    // A range without width has no position to compute, since raw minus minimum would be divided
    // by 0; the value is 0 instead.
    value.setRange(3.0F, 3.0F, 3.0F);
    EXPECT_FLOAT_EQ(value.value(), 0.0F);
    // -0.004 is -0.4 percent, which is cut to 0 and shown without a minus sign.
    value.setRange(0.0F, 1.0F, -0.004F);
    EXPECT_EQ(value.valueString(), "0 %");
}

// The value shown is the raw value's position in the range; the same raw
// value again moves nothing.
TEST_F(ArpModels, FloatRangeValueIsThePositionInTheRange)
{
    FluxplayFloatRangeErpValue value;
    value.setRange(20.0F, 80.0F, 20.0F);
    QSignalSpy moved(&value, &ValueErpValueModel::valueChanged);
    value.setValue(50.0F);
    // (50 - 20) / (80 - 20) = 0.5.
    EXPECT_FLOAT_EQ(value.value(), 0.5F);
    value.setValue(50.0F);
    EXPECT_EQ(moved.count(), 1);

    value.setRange(5.0F, 5.0F, 5.0F);
    value.setValue(7.0F);
    EXPECT_FLOAT_EQ(value.value(), 0.0F);
}

// A default record is in note repeat, where the arpeggiator's own parameters are not taken over;
// tests of those start from this one.
models::arpeggiator_model_data arpeggiator_data()
{
    models::arpeggiator_model_data data;
    data.mode = arpeggiator_mode::arpeggiator;
    return data;
}

TEST_F(ArpModels, OnBoardStartsFromTheDefaultsWithTheRateShortcuts)
{
    OnboardArpEngineModel engine;
    const ArpModel& arp = *engine.engine();
    EXPECT_FALSE(engine.enabled());
    EXPECT_TRUE(engine.modeInteractive());
    EXPECT_TRUE(arp.noteRepeatSelected());
    EXPECT_EQ(arp.rate().valueString(), "1/8");
    EXPECT_EQ(arp.rate().items().size(), 22);
    EXPECT_EQ(arp.type().valueString(), "Up");
    EXPECT_EQ(arp.sequence().valueString(), "Off");
    EXPECT_EQ(arp.octaves().valueString(), "1");
    EXPECT_EQ(arp.offset().valueString(), "Off");
    EXPECT_EQ(arp.gate().valueString(), "100 %");
    EXPECT_EQ(arp.maxKey().note(), 127);
    const char* texts[] = {"1/8", "1/16", "1/16 T", "1/32"};
    for (int i = 0; i < ArpModel::shortcut_count; ++i) {
        EXPECT_EQ(arp.shortcutButton(i)->text(), texts[i]);
        EXPECT_EQ(arp.shortcutButton(i)->checked(), i == 0);
    }
}

TEST_F(ArpModels, OnBoardIndexRulesInArpeggiatorMode)
{
    OnboardArpEngineModel engine;
    const ArpModel& arp = *engine.engine();
    auto data = arpeggiator_data();
    // A reference into the record, so the later edits reach the second setArpeggiatorData() call
    // too. Shortcut 0 is the current one by default, which is why its values show on the encoders.
    auto& shortcut = data.shortcuts[0];
    // The sequence number counts from 0 and is shown from 1; without a number the text is Off. An
    // offset of 0 also reads Off.
    shortcut.sequence_number = 0;
    shortcut.offset = -8;
    shortcut.octaves = 3;
    shortcut.repeat = 2;
    shortcut.min_key = 36;
    shortcut.max_key = 96;
    shortcut.type = models::arpeggiator_type::chord;
    engine.setArpeggiatorData(data);
    EXPECT_FALSE(arp.noteRepeatSelected());
    EXPECT_EQ(arp.sequence().valueString(), "1");
    EXPECT_EQ(arp.offset().valueString(), "-8");
    EXPECT_EQ(arp.octaves().valueString(), "3");
    EXPECT_EQ(arp.repeat().valueString(), "2");
    EXPECT_EQ(arp.type().valueString(), "Chord");
    // The two key encoders depend on each other: with a max key of 96 the min key has 96 values,
    // and the max key's value counts from the min key, 96 - 36 = 60.
    EXPECT_EQ(arp.minKey().numValues(), 96);
    EXPECT_EQ(arp.maxKey().value(), 96 - 36);

    shortcut.sequence_number.reset();
    shortcut.offset = 0;
    // A rate past the list shows no text.
    shortcut.rate = static_cast<arpeggiator_rate>(40);
    engine.setArpeggiatorData(data);
    EXPECT_EQ(arp.sequence().valueString(), "Off");
    EXPECT_EQ(arp.offset().valueString(), "Off");
    EXPECT_EQ(arp.rate().valueString(), "");
    EXPECT_EQ(arp.shortcutButton(0)->text(), "");
}

TEST_F(ArpModels, OnBoardNoteRepeatLeavesTheArpeggiatorParametersAndFollowsTheCurrentShortcut)
{
    OnboardArpEngineModel engine;
    const ArpModel& arp = *engine.engine();
    models::arpeggiator_model_data data;
    // Type stays on Up below because the record is in note repeat, but swing and rate are taken
    // from shortcut 2, the current one.
    data.shortcuts[2].type = models::arpeggiator_type::down;
    data.shortcuts[2].swing = 0.5F;
    data.current_shortcut = 2;
    engine.setArpeggiatorData(data);
    EXPECT_EQ(arp.rate().valueString(), "1/16 T");
    EXPECT_EQ(arp.swing().valueString(), "50 %");
    EXPECT_EQ(arp.type().valueString(), "Up");
    EXPECT_TRUE(arp.shortcutButton(2)->checked());
    EXPECT_FALSE(arp.shortcutButton(0)->checked());
}

TEST_F(ArpModels, OnBoardSignalsButtonStatesOnlyForShortcutRateOrHoldChanges)
{
    OnboardArpEngineModel engine;
    QSignalSpy enabled(&engine, &ArpEngineModel::enabledChanged);
    QSignalSpy buttons(&engine, &ArpEngineModel::buttonStateChanged);
    QSignalSpy hold(engine.engine(), &ArpModel::holdChanged);

    models::arpeggiator_model_data data;
    // This record equals the defaults and still signals the buttons, so the later counts are
    // offset by one.
    engine.setArpeggiatorData(data);
    EXPECT_EQ(buttons.count(), 1);  // the first record

    data.enabled = true;
    engine.setArpeggiatorData(data);
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_TRUE(engine.enabled());
    EXPECT_EQ(buttons.count(), 1);

    // Gate is no part of the button state, so a changed shortcut alone is not enough for the
    // signal.
    data.shortcuts[0].gate = 0.5F;
    engine.setArpeggiatorData(data);
    EXPECT_EQ(buttons.count(), 1);

    data.hold = true;
    engine.setArpeggiatorData(data);
    EXPECT_EQ(buttons.count(), 2);
    EXPECT_EQ(hold.count(), 1);

    data.current_shortcut = 1;
    engine.setArpeggiatorData(data);
    EXPECT_EQ(buttons.count(), 3);

    data.shortcuts[1].rate = arpeggiator_rate::quarter;
    engine.setArpeggiatorData(data);
    EXPECT_EQ(buttons.count(), 4);
    EXPECT_EQ(engine.engine()->shortcutButton(1)->text(), "1/4");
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

models::fluxplay_arpeggiator_settings host_arpeggiator()
{
    models::fluxplay_arpeggiator_settings settings;
    settings.type = menu({"Up", "Down"}, 1);
    settings.rate = menu({"1/4", "1/8"}, 0);
    settings.swing = models::fluxplay_value_range{0.0F, 100.0F, 20.0F};
    settings.gate = {0.0F, 1.0F, 0.5F};
    settings.min_key = {0, 127, 12};
    settings.max_key = {12, 127, 100};
    settings.softbutton_shortcuts[0] = {"Fast", true};
    return settings;
}

TEST_F(ArpModels, ExternalKeepsEqualMenuListsAndSetsOnlyTheirIndex)
{
    ExternalArpEngineModel engine;
    const ArpModel& arp = *engine.engine();
    QSignalSpy buttons(&engine, &ArpEngineModel::buttonStateChanged);
    auto settings = host_arpeggiator();
    engine.setData(true, settings, false);
    EXPECT_TRUE(engine.enabled());
    EXPECT_FALSE(engine.modeInteractive());
    EXPECT_FALSE(arp.noteRepeatSelected());
    EXPECT_EQ(arp.type().valueString(), "Down");
    EXPECT_EQ(arp.swing().valueString(), "20 %");
    EXPECT_EQ(arp.maxKey().note(), 100);
    EXPECT_EQ(arp.shortcutButton(0)->text(), "Fast");
    EXPECT_TRUE(arp.shortcutButton(0)->checked());
    EXPECT_EQ(buttons.count(), 1);

    QSignalSpy items(&arp.type(), &MenuErpValueModel::itemsChanged);
    QSignalSpy value(&arp.type(), &DiscreteErpValueModel::valueChanged);
    settings.type.selection = 0;
    settings.swing.reset();
    engine.setData(true, settings, false);
    // The items are the same as before, so the list is left alone and the move from 1 to 0 is one
    // value change.
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(value.count(), 1);
    EXPECT_EQ(arp.type().valueString(), "Up");
    EXPECT_FALSE(visible(arp, ArpModel::Swing));
    EXPECT_EQ(buttons.count(), 1);

    // A third item makes the list differ, so it is replaced along with the index, and the new hold
    // state accounts for the second button signal.
    settings.type = menu({"Up", "Down", "Random"}, 2);
    settings.hold = true;
    engine.setData(true, settings, false);
    EXPECT_EQ(items.count(), 1);
    EXPECT_EQ(arp.type().valueString(), "Random");
    EXPECT_EQ(buttons.count(), 2);
    // A selection past the host's list shows no text.
    settings.type.selection = 9;
    engine.setData(true, settings, false);
    EXPECT_EQ(arp.type().valueString(), "");
}

TEST_F(ArpModels, ExternalSwitchingToNoteRepeatIsAppliedWhole)
{
    ExternalArpEngineModel engine;
    const ArpModel& arp = *engine.engine();
    engine.setData(false, host_arpeggiator(), true);
    ASSERT_FALSE(arp.noteRepeatSelected());

    models::fluxplay_note_repeat_settings repeat;
    repeat.rate = menu({"1/32"}, 0);
    repeat.gate = {0.0F, 1.0F, 1.0F};
    repeat.softbutton_shortcuts[1] = {"Slow", true};
    // The settings now hold the other alternative, so the arpeggiator's values are not kept:
    // button 0 loses its text Fast because shortcut 0 is left at its defaults, and swing hides
    // because it was not set.
    engine.setData(false, repeat, true);
    EXPECT_TRUE(arp.noteRepeatSelected());
    EXPECT_EQ(arp.rate().valueString(), "1/32");
    EXPECT_EQ(arp.rate().items().size(), 1);
    EXPECT_EQ(arp.shortcutButton(0)->text(), "");
    EXPECT_TRUE(arp.shortcutButton(1)->checked());
    EXPECT_FALSE(visible(arp, ArpModel::Swing));
    EXPECT_FALSE(visible(arp, ArpModel::Type));
}

}  // namespace
}  // namespace vq::odr::renderer
