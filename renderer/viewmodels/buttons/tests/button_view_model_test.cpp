/*
 * Checks how a row passes a mask of held display buttons on to its single and dual buttons, how
 * buttons and whole rows are replaced, and who deletes the old ones. The mask tests run a table of
 * setups and compare a snapshot of the down flags with the expected bits. The ownership tests
 * watch objects through QPointer, which turns null on deletion, and run the deferred deletes by
 * hand because no event loop is running. Signal spies are attached after the setup, so they count
 * only what follows.
 */
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

// The leading :: selects googletest's namespace; a plain testing is looked up from inside this
// namespace outwards. googletest builds a new fixture for each test, so app exists before the test
// body starts and outlives the body's local rows and buttons.
class ButtonRows : public ::testing::Test {
protected:
    testing::qt_application app;
};

// Bit i: single button i down; dual bits: bit k the half of dual button k.
struct down_picture {
    unsigned singles = 0;
    unsigned left_halves = 0;
    unsigned right_halves = 0;
    friend bool operator==(const down_picture&, const down_picture&) = default;
};

// Reads the flags from the button objects, not from downStates(), so it shows what a page would
// display. Every position must hold a button, as the pointers are used unchecked. If only the
// right half of dual button 1 is down, right_halves is 0x02.
down_picture picture(const ButtonViewModel& row)
{
    down_picture shown;
    for (int i = 0; i < ButtonViewModel::single_count; ++i) {
        shown.singles |= row.button(i)->down() ? 1U << i : 0U;
    }
    for (int k = 0; k < ButtonViewModel::dual_count; ++k) {
        shown.left_halves |= row.dualButton(k)->leftDown() ? 1U << k : 0U;
        shown.right_halves |= row.dualButton(k)->rightDown() ? 1U << k : 0U;
    }
    return shown;
}

// Buttons start hidden, and a hidden one does not follow the mask, so tests of held singles call
// this first.
void show_singles(ButtonViewModel& row)
{
    for (int i = 0; i < ButtonViewModel::single_count; ++i) {
        row.setButtonVisible(i, true);
    }
}

TEST_F(ButtonRows, DownStatesFollowOnlyAvailableButtonsAndHalves)
{
    struct test_case {
        std::string name;
        std::function<void(ButtonViewModel&)> setup;
        // Applied in order to one row; the picture is taken after the last, so {0x05, 0x01} tests
        // that button 2 is released while button 0 stays held.
        std::vector<std::uint32_t> masks;
        down_picture expected;
    };
    // In the masks bit 0 is display button 1, so 0x05 holds single buttons 0 and 2. 0x1FF has nine
    // bits set, of which the eight lowest reach buttons, giving 0xFF. An expected value of {}
    // means nothing is down.
    const std::vector<test_case> cases{
        {"hidden buttons keep their state", [](ButtonViewModel&) {}, {0x01}, {}},
        {"visible singles follow", show_singles, {0x05}, {0x05, 0, 0}},
        {"a release follows", show_singles, {0x05, 0x01}, {0x01, 0, 0}},
        {"a disabled single keeps its state",
         [](ButtonViewModel& row) {
             show_singles(row);
             row.setButtonEnabled(2, false);
         },
         {0x04},
         {}},
        {"bits above 7 are kept but not shown", show_singles, {0x1FF}, {0xFF, 0, 0}},
        {"display button 3 under a dual button's right half only",
         [](ButtonViewModel& row) { row.setDualButtonVisible(1, true); },
         {0x04},
         {0, 0, 0x02}},
        {"both halves over one display button",
         [](ButtonViewModel& row) {
             // Bit 2 lies under two dual buttons at once: it is the right half of dual button 1
             // (singles 1 and 2), giving 0x02, and the left half of dual button 2 (singles 2 and
             // 3), giving 0x04.
             row.setDualButtonVisible(1, true);
             row.setDualButtonVisible(2, true);
         },
         {0x04},
         {0, 0x04, 0x02}},
        {"a disabled half keeps its state",
         [](ButtonViewModel& row) {
             // Same overlap, but with the right half of dual button 1 off, so only the left half
             // of dual button 2 goes down.
             row.setDualButtonState(1, "<>", true, true, false);
             row.setDualButtonVisible(2, true);
         },
         {0x04},
         {0, 0x04, 0}},
        {"a disabled dual button keeps its state",
         [](ButtonViewModel& row) { row.setDualButtonState(0, "<>", true, false, false); },
         {0x03},
         {}},
    };
    for (const auto& test : cases) {
        // A new row for each case, so no held state or visibility carries over.
        ButtonViewModel row;
        test.setup(row);
        for (const auto mask : test.masks) {
            row.setDownStates(mask);
        }
        const down_picture shown = picture(row);
        EXPECT_EQ(shown.singles, test.expected.singles) << test.name;
        EXPECT_EQ(shown.left_halves, test.expected.left_halves) << test.name;
        EXPECT_EQ(shown.right_halves, test.expected.right_halves) << test.name;
        // The mask is kept whole even when no button follows it: the hidden case shows nothing
        // down and still reports 0x01.
        EXPECT_EQ(row.downStates(), test.masks.back()) << test.name;
    }
}

TEST_F(ButtonRows, ARepeatedMaskEmitsNothing)
{
    ButtonViewModel row;
    show_singles(row);
    row.setDownStates(0x03);
    // Attached once button 0 is already down, so the count covers the second call alone.
    QSignalSpy down(row.button(0), &SingleScreenButton::downChanged);
    row.setDownStates(0x03);
    EXPECT_EQ(down.count(), 0);
}

TEST_F(ButtonRows, IndexesOutsideTheRowChangeNothing)
{
    // Tries the first index past each end of the singles (8 and -1) and past the last dual button
    // (7), then some further out.
    ButtonViewModel row;
    row.setButtonText(8, "x");
    row.setButtonText(-1, "x");
    row.setDualButtonText(7, "x");
    // The row is the new button's parent and frees it, although the button never gets a place in
    // the row.
    row.setButton(9, new SingleScreenButton(&row));
    row.setDualButton(-2, nullptr);
    row.setButtonState(8, "x", true, true, true);
    for (int i = 0; i < ButtonViewModel::single_count; ++i) {
        EXPECT_TRUE(row.button(i)->text().isEmpty());
    }
    EXPECT_EQ(row.button(8), nullptr);
    EXPECT_EQ(row.dualButton(7), nullptr);
}

TEST_F(ButtonRows, SetButtonStateAppliesEachField)
{
    ButtonViewModel row;
    // The flags alternate between true and false, so swapping enabled with either neighbouring
    // argument would fail the checks below.
    row.setButtonState(3, "Mute", true, false, true);
    EXPECT_EQ(row.button3()->text(), "Mute");
    EXPECT_TRUE(row.button3()->visible());
    EXPECT_FALSE(row.button3()->enabled());
    EXPECT_TRUE(row.button3()->checkable());
}

TEST_F(ButtonRows, ReplacingButtons)
{
    ButtonViewModel row;
    QSignalSpy changed(&row, &ButtonViewModel::button2Changed);
    // Held by QPointer so that the checks below can tell whether the object still exists.
    QPointer<SingleScreenButton> original = row.button2();

    row.setButton(2, original);  // the same object
    EXPECT_EQ(changed.count(), 0);

    row.setButtonText(2, "Old");
    row.setButton(2, nullptr);  // null resets the current one
    EXPECT_EQ(row.button2(), original.data());
    EXPECT_TRUE(original->text().isEmpty());
    EXPECT_EQ(changed.count(), 0);

    QPointer<SingleScreenButton> replacement = new SingleScreenButton;
    row.setButton(2, replacement, true);  // keepOld
    EXPECT_EQ(row.button2(), replacement.data());
    EXPECT_EQ(changed.count(), 1);
    // Gives a deletion scheduled by mistake the chance to happen; without it the next check would
    // pass even if keepOld were ignored.
    testing::qt_application::run_deferred_deletes();
    EXPECT_FALSE(original.isNull());
    EXPECT_EQ(replacement->parent(), nullptr);

    // The original can go back in only because keepOld spared it. Each of the next two calls
    // schedules the button it displaces, first the replacement and then the original, and one run
    // of deferred deletes removes both.
    auto* third = new SingleScreenButton(&row);
    row.setButton(2, original);  // the replacement goes later
    row.setButton(2, third);
    testing::qt_application::run_deferred_deletes();
    EXPECT_TRUE(replacement.isNull());
    EXPECT_TRUE(original.isNull());
    EXPECT_EQ(row.button2(), third);
}

TEST_F(ButtonRows, ReplacingADualButtonDeletesTheOldOneLater)
{
    ButtonViewModel row;
    // The signals are numbered by index and the properties by the singles they span, so index 6
    // pairs dualButton6Changed with dualButton67.
    QSignalSpy changed(&row, &ButtonViewModel::dualButton6Changed);
    QPointer<DualScreenButton> original = row.dualButton67();
    auto* replacement = new DualScreenButton(&row);
    row.setDualButton(6, replacement);
    EXPECT_EQ(row.dualButton67(), replacement);
    EXPECT_EQ(changed.count(), 1);
    testing::qt_application::run_deferred_deletes();
    EXPECT_TRUE(original.isNull());
}

TEST_F(ButtonRows, ResetAllAndFlashState)
{
    ButtonViewModel row;
    row.setButtonText(0, "A");
    row.setDualButtonText(0, "B");
    row.resetAllButtons();
    EXPECT_TRUE(row.button0()->text().isEmpty());
    EXPECT_TRUE(row.dualButton01()->text().isEmpty());

    QSignalSpy flash(&row, &ButtonViewModel::flashStateChanged);
    row.toggleFlashState();
    // The second toggle brings the state back to false, yet both calls must signal.
    row.toggleFlashState();
    EXPECT_FALSE(row.flashState());
    EXPECT_EQ(flash.count(), 2);
}

TEST_F(ButtonRows, PageButtonsAdoptOrphanRowsAndDeleteOnlyThoseWhenReplaced)
{
    QObject page;
    auto* pageRow = new ButtonViewModel(&page);
    // Has no parent, unlike pageRow, and that alone decides which row is adopted and later
    // deleted.
    QPointer<ButtonViewModel> orphan = new ButtonViewModel;
    PageButtonViewModel buttons(pageRow, orphan);
    EXPECT_EQ(orphan->parent(), &buttons);
    EXPECT_EQ(pageRow->parent(), &page);

    QSignalSpy defaults(&buttons, &PageButtonViewModel::defaultStateChanged);
    QSignalSpy shifts(&buttons, &PageButtonViewModel::shiftStateChanged);
    buttons.setDefaultState(pageRow);  // the same row signals again
    EXPECT_EQ(defaults.count(), 1);

    buttons.setShiftState(nullptr);
    buttons.setDefaultState(nullptr);
    testing::qt_application::run_deferred_deletes();
    EXPECT_TRUE(orphan.isNull());
    EXPECT_EQ(shifts.count(), 1);
    EXPECT_EQ(buttons.shiftState(), nullptr);
    EXPECT_EQ(buttons.defaultState(), nullptr);
    // Valid only if the row was not deleted on being replaced. Deleting a child also removes it
    // from its parent, so page does not delete it again.
    delete pageRow;  // the page's own row stayed with the page
}

TEST_F(ButtonRows, ClearDownStatesLetsGoOfBothRows)
{
    auto* normal = new ButtonViewModel;
    auto* shifted = new ButtonViewModel;
    show_singles(*normal);
    show_singles(*shifted);
    // Holds the first button of one row and the last of the other (0x80 is bit 7), so clearing
    // just one row would show.
    normal->setDownStates(0x01);
    shifted->setDownStates(0x80);
    // Both rows have no parent, so buttons adopts them and frees whichever is left at the end of
    // the test.
    PageButtonViewModel buttons(normal, shifted);
    buttons.clearDownStates();
    EXPECT_FALSE(normal->button0()->down());
    EXPECT_FALSE(shifted->button7()->down());
    EXPECT_EQ(shifted->downStates(), 0U);

    // The QPointer to this row turns null here, which is how clearDownStates can tell that it is
    // gone.
    delete shifted;
    buttons.clearDownStates();  // a row that is gone is skipped
    EXPECT_EQ(buttons.shiftState(), nullptr);
}

}  // namespace
}  // namespace vq::odr::renderer
