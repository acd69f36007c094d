/*
 * Checks a three-page tab for the touchstrip, the pitch wheel and the mod wheel, which share one
 * encoder row. Touchstrip and wheel assignments arrive in separate maps keyed by symbol, and
 * setCurrentPage chooses which entry fills the row. The kind of message on the current page
 * decides which slots are visible, so the tests change maps and pages in turn and compare
 * visibility, texts and signal counts.
 */
#include "viewmodels/midi_templates/touchstrip_wheels_settings_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using midi_mappings::continuous_mapping;

// The default range is the full 0 to 127 of a MIDI data byte, so tests that do not care about the
// range can omit it.
continuous_mapping mapping(midi_mappings::channel_assignment assignment, std::int16_t from = 0, std::int16_t to = 127)
{
    return {assignment, midi_mappings::range{from, to}};
}

class TouchstripWheelsTab : public ::testing::Test {
protected:
    ErpParameter& slot(int index) const { return *tab.erpRows()->parameter(index); }
    int value(int index) const { return qobject_cast<DiscreteErpValueModel*>(slot(index).value())->value(); }
    // Which of the slots Type, Channel, Number, From and To show.
    std::string shown() const
    {
        std::string flags;
        // Slot 3 is skipped, so the fourth and fifth characters stand for slots 4 and 5, not 3 and
        // 4.
        for (int index : {0, 1, 2, 4, 5}) {
            flags += slot(index).visible() ? '1' : '0';
        }
        return flags;
    }

    testing::qt_application app;
    TouchstripWheelsSettingsModel tab;
};

TEST_F(TouchstripWheelsTab, StartsOnTheTouchstripPageWithTypeAndChannel)
{
    EXPECT_TRUE(tab.isTouchstripPage());
    // With no map set, the tab shows Type and Channel with their initial values.
    EXPECT_EQ(shown(), "11000");
    EXPECT_EQ(slot(0).name(), "Type");
    EXPECT_EQ(slot(0).valueString(), "Control Change");
    EXPECT_EQ(slot(1).valueString(), "1");
    auto& screen = *qobject_cast<ScreenViewModel*>(tab.screenModel());
    EXPECT_EQ(screen.focusedItemText(), "Touchstrip");
    EXPECT_EQ(screen.textLinkedControls(), LinkedControls({LinkedControl{5, -1}, LinkedControl{5, 1}}));
    EXPECT_EQ(tab.buttonRowModel(), nullptr);
    EXPECT_EQ(tab.dialog(), nullptr);
}

TEST_F(TouchstripWheelsTab, RowsFollowTheAssignmentKindOnEachPage)
{
    tab.setWheelAssignments({{vq::symbol("Pitchbend"), mapping(midi_mappings::pitch_bend{2})},
                             {vq::symbol("Modulation"), mapping(midi_mappings::cc{3, 1}, 10, 100)}});
    // Page 1 reads the "Pitchbend" entry: pitch bend has type value 1 and no number or range, and
    // its zero-based channel 2 is shown as "3".
    tab.setCurrentPage(1);
    EXPECT_EQ(shown(), "11000");
    EXPECT_EQ(value(0), 1);
    EXPECT_EQ(slot(1).valueString(), "3");

    // Page 2 reads "Modulation", a control change, so number and range appear as well: 1, 10 and
    // 100.
    tab.setCurrentPage(2);
    EXPECT_EQ(shown(), "11111");
    EXPECT_EQ(value(0), 0);
    EXPECT_EQ(slot(2).valueString(), "1");
    EXPECT_EQ(slot(4).valueString(), "10");
    EXPECT_EQ(slot(5).valueString(), "100");

    // The new map replaces the old one whole. Page 2 updates at once without a page change, and
    // page 1 has lost its entry, so all five slots hide.
    tab.setWheelAssignments({{vq::symbol("Modulation"), mapping(midi_mappings::pitch_bend{0})}});
    EXPECT_EQ(shown(), "11000");
    tab.setCurrentPage(1);
    EXPECT_EQ(shown(), "00000");
}

TEST_F(TouchstripWheelsTab, PitchWheelPageNeverShowsTheRange)
{
    tab.setWheelAssignments({{vq::symbol("Pitchbend"), mapping(midi_mappings::cc{0, 7})}});
    tab.setCurrentPage(1);
    // The same kind of message shows "11111" on the mod wheel page; here the number appears but
    // From and To stay hidden, although the mapping carries a range.
    EXPECT_EQ(shown(), "11100");
}

TEST_F(TouchstripWheelsTab, TypeAndChannelComeBackAfterAPageWithoutAssignment)
{
    // The key is present but holds no mapping, which hides the slots just as a missing key does on
    // the wheel pages.
    tab.setTouchstripAssignments({{vq::symbol("TouchStrip"), std::nullopt}});
    EXPECT_EQ(shown(), "00000");
    tab.setTouchstripAssignments({{vq::symbol("TouchStrip"), mapping(midi_mappings::program_change{4})}});
    // A program change has no controller number, so slot 2 stays hidden while type, channel and
    // range return.
    EXPECT_EQ(shown(), "11011");
    EXPECT_EQ(slot(0).valueString(), "Program Change");
}

TEST_F(TouchstripWheelsTab, SamePageOrMapChangesNothing)
{
    const TouchstripWheelsSettingsModel::assignments map{{vq::symbol("TouchStrip"), mapping(midi_mappings::cc{0, 1})}};
    tab.setTouchstripAssignments(map);
    QSignalSpy page(&tab, &TouchstripWheelsSettingsModel::viewStateModelChanged);
    QSignalSpy number(slot(2).value(), &BaseErpValueModel::valueStringChanged);
    // Page 0 is already current and the map equals the stored one, so neither call may signal.
    tab.setCurrentPage(0);
    tab.setTouchstripAssignments(map);
    EXPECT_EQ(page.count(), 0);
    EXPECT_EQ(number.count(), 0);
    // A real page change is announced once, and the screen title follows even though no wheel map
    // was ever set.
    tab.setCurrentPage(2);
    EXPECT_EQ(page.count(), 1);
    EXPECT_EQ(qobject_cast<ScreenViewModel*>(tab.screenModel())->focusedItemText(), "Mod Wheel");
}

}  // namespace
}  // namespace vq::odr::renderer
