/*
 * Drives a two-pedal settings tab with a map of pedal assignments and a four-number view state,
 * then reads back its encoder row, calibrate button and dialog. In the view state the first number
 * picks the pedal, the second the page and the fourth the calibration step, with 0 meaning no
 * dialog. The assignment decides how many pages there are and which slots are visible, so the same
 * view state can show different rows after setPedalAssignments.
 */
#include "viewmodels/midi_templates/pedals_settings_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>

namespace vq::odr::renderer {
namespace {

namespace mm = midi_mappings;

// The given message spans the range 5 to 120, two distinct ends that are easy to recognise in the
// slots.
mm::pedal_assignment continuous_pedal(mm::channel_assignment message)
{
    return mm::pedal_continuous_configuration{{true, false}, {message, mm::range{5, 120}}};
}

// The tip's behaviour varies by test while the other half is fixed as a program change with a
// trigger, so page 1 follows the argument and page 2 stays the same.
mm::pedal_assignment switch_pedal(mm::button_behaviour tip)
{
    return mm::pedal_switch_configuration{{false}, {mm::cc{1, 64}, tip}, {mm::program_change{2}, mm::trigger{}}};
}

class PedalsTab : public ::testing::Test {
protected:
    // Dereferences the current row, so slot() and shown() need a view state whose page exists.
    ErpRowModel& row() const { return *tab.currentRow(); }
    ErpParameter& slot(int index) const { return *row().parameter(index); }
    // Which of the eight slots of the shown row are visible.
    std::string shown() const
    {
        // Slot 0 is the leftmost character: "10111010" means slots 0, 2, 3, 4 and 6 are visible.
        std::string flags;
        for (int index = 0; index < 8; ++index) {
            flags += slot(index).visible() ? '1' : '0';
        }
        return flags;
    }
    SingleScreenButton& calibrate() const
    {
        return *qobject_cast<PageButtonViewModel*>(tab.buttonRowModel())->defaultState()->button(6);
    }
    Dialog& dialog() const { return *qobject_cast<Dialog*>(tab.dialog()); }

    testing::qt_application app;
    PedalsSettingsModel tab;
};

TEST_F(PedalsTab, MissingPedalIsOff)
{
    // Just the expression pedal is in the map while the default view state looks at the sustain
    // pedal, which therefore reads as Off with a single visible slot.
    tab.setPedalAssignments({{vq::symbol("PedalExpression"), continuous_pedal(mm::pitch_bend{0})}});
    EXPECT_EQ(tab.pedalName(), "Sustain");
    EXPECT_EQ(slot(0).valueString(), "Off");
    EXPECT_EQ(shown(), "10000000");
    EXPECT_FALSE(calibrate().visible());
    EXPECT_EQ(row().numPages(), 2);
}

TEST_F(PedalsTab, ContinuousPedalShowsItsRowsAndCalibrate)
{
    tab.setPedalAssignments({{vq::symbol("PedalSustain"), switch_pedal(mm::toggle{})},
                             {vq::symbol("PedalExpression"), continuous_pedal(mm::cc{3, 11})}});
    EXPECT_EQ(slot(0).valueString(), "Switch");
    EXPECT_EQ(row().numPages(), 3);

    QSignalSpy view(&tab, &PedalsSettingsModel::viewStateModelChanged);
    QSignalSpy assignment(&tab, &PedalsSettingsModel::assignmentChanged);
    QSignalSpy rows(&tab, &AbstractPageViewModel::erpRowModelChanged);
    // Moves from the switch pedal to the continuous one. One call changes both view and
    // assignment, and erpRowModelChanged is expected twice.
    tab.setViewState({1, 0, 0, 0});
    EXPECT_EQ(view.count(), 1);
    EXPECT_EQ(assignment.count(), 1);
    EXPECT_EQ(rows.count(), 2);
    EXPECT_TRUE(calibrate().visible());
    EXPECT_EQ(slot(0).valueString(), "Continuous");
    EXPECT_EQ(slot(2).valueString(), "On");
    EXPECT_EQ(slot(4).valueString(), "Ring");

    tab.setViewState({1, 1, 0, 0});
    EXPECT_EQ(shown(), "10111010");
    // Channels are stored from zero and shown from one, so channel 3 reads "4", while controller
    // number 11 is shown unchanged.
    EXPECT_EQ(slot(2).valueString(), "4");
    EXPECT_EQ(slot(3).valueString(), "11");
    EXPECT_EQ(slot(6).valueString(), "120");
}

TEST_F(PedalsTab, SwitchHalvesFollowTheirTypeAndMode)
{
    tab.setPedalAssignments({{vq::symbol("PedalSustain"), switch_pedal(mm::increment{10, 90, -3, true})}});
    tab.setViewState({0, 1, 0, 0});
    // An increment needs every slot, including a signed step and a flag in the last one.
    EXPECT_EQ(shown(), "11111111");
    EXPECT_EQ(slot(4).name(), "Min");
    EXPECT_EQ(slot(6).name(), "Step");
    EXPECT_EQ(slot(6).valueString(), "-3");
    EXPECT_EQ(slot(7).valueString(), "True");

    // The view state is still on page 1, so the new behaviour must relabel the visible row in
    // place: slots 4 and 6 become Off and On, and slots 5 and 7 disappear.
    tab.setPedalAssignments({{vq::symbol("PedalSustain"), switch_pedal(mm::gate{1, 99})}});
    EXPECT_EQ(shown(), "11111010");
    EXPECT_EQ(slot(4).name(), "Off");
    EXPECT_EQ(slot(6).name(), "On");
    EXPECT_EQ(slot(6).valueString(), "99");

    // Page 2 is the other half of the switch, whose program change hides slot 2 and uses slot 4 as
    // Value.
    tab.setViewState({0, 2, 0, 0});
    EXPECT_EQ(shown(), "11011000");
    EXPECT_EQ(slot(0).valueString(), "Program Change");
    EXPECT_EQ(slot(4).name(), "Value");
}

TEST_F(PedalsTab, IdenticalStatesAndMapsDoNothing)
{
    const PedalsSettingsModel::assignments map{{vq::symbol("PedalSustain"), continuous_pedal(mm::pitch_bend{0})}};
    tab.setPedalAssignments(map);
    QSignalSpy view(&tab, &PedalsSettingsModel::viewStateModelChanged);
    QSignalSpy assignment(&tab, &PedalsSettingsModel::assignmentChanged);
    tab.setPedalAssignments(map);
    // An empty initialiser gives four zeros, equal to the state the tab starts in, so it counts as
    // no change.
    tab.setViewState({});
    EXPECT_EQ(view.count(), 0);
    EXPECT_EQ(assignment.count(), 0);
    QSignalSpy rows(&tab, &AbstractPageViewModel::erpRowModelChanged);
    // The third number alone changes the view state but leaves the row model as it was.
    tab.setViewState({0, 0, 5, 0});
    EXPECT_EQ(view.count(), 1);
    EXPECT_EQ(rows.count(), 0);
}

TEST_F(PedalsTab, CalibrationStepsShowTheirTitles)
{
    EXPECT_FALSE(dialog().showing());
    const char* titles[] = {"Move the pedal all the way up, then press OK.",
                            "Move the pedal all the way down, then press OK.", "Pedal calibration is completed."};
    for (std::int8_t step = 1; step <= 3; ++step) {
        tab.setViewState({0, 0, 0, step});
        EXPECT_TRUE(dialog().showing());
        EXPECT_EQ(dialog().title(), titles[step - 1]);
        // Button 6 is offered in steps 1 and 2 and hidden in step 3, where calibration is already
        // complete.
        EXPECT_EQ(dialog().buttonRowModel()->button(6)->visible(), step != 3);
    }
    tab.setViewState({0, 0, 0, 0});
    EXPECT_FALSE(dialog().showing());
    // Closing the dialog keeps the last title, so the text does not change as it goes away.
    EXPECT_EQ(dialog().title(), titles[2]);
}

TEST_F(PedalsTab, PedalOrPageOutsideTheRangeIsBounded)
{
    tab.setPedalAssignments({{vq::symbol("PedalSustain"), continuous_pedal(mm::pitch_bend{0})}});
    // Pedal 9 does not exist: the name becomes empty and the calibrate button hides, even though a
    // continuous pedal is assigned at index 0.
    tab.setViewState({9, 0, 0, 0});
    EXPECT_EQ(tab.pedalName(), "");
    EXPECT_FALSE(calibrate().visible());
    tab.setViewState({0, 5, 0, 0});
    EXPECT_EQ(tab.erpRowModel(), nullptr);
}

}  // namespace
}  // namespace vq::odr::renderer
