/*
 * Drives the shared view state with a page's real rows and dialog and checks which row it offers
 * and which signals it sends. One table test covers the order of precedence, including page
 * objects deleted while they are set. The other tests count signals with spies created after the
 * setup, so that the setup's own signals do not count. Rows are compared by address, since the
 * state has to hand out the page's own objects.
 */
#include "viewmodels/pages/global_view_state_view_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

class GlobalViewState : public ::testing::Test {
protected:
    testing::qt_application app;
};

// A page's objects: its two rows (in its button model) and its dialog.
struct page_objects {
    // Must stay the first member: the others are created with it as parent, and it deletes them at
    // the end. A test may delete one earlier, as a QObject child then removes itself from its
    // parent.
    QObject page;
    ButtonViewModel* normal = new ButtonViewModel(&page);
    ButtonViewModel* shifted = new ButtonViewModel(&page);
    PageButtonViewModel* buttons = new PageButtonViewModel(normal, shifted, &page);
    Dialog* dialog = new Dialog(&page);
};

void show_all(ButtonViewModel& row)
{
    for (int i = 0; i < ButtonViewModel::single_count; ++i) {
        row.setButtonVisible(i, true);
    }
}

TEST_F(GlobalViewState, AtFirstItsOwnRowAndDialogNothingTouchedShiftReleased)
{
    GlobalViewStateViewModel state;
    ASSERT_NE(state.buttonViewModel(), nullptr);
    // The parent tells the state's own objects from a page's.
    EXPECT_EQ(state.buttonViewModel()->parent(), &state);
    EXPECT_EQ(state.dialog()->parent(), &state);
    EXPECT_FALSE(state.dialog()->showing());
    EXPECT_FALSE(state.shiftPressed());
    EXPECT_EQ(state.erpTouchStateViewModel()->touchMask(), 0U);
}

TEST_F(GlobalViewState, TheRowShownInEveryCase)
{
    enum class shown { own, normal, shifted, dialog };
    struct test_case {
        std::string name;
        std::function<void(GlobalViewStateViewModel&, page_objects&)> setup;
        shown expected;
    };
    // The cases run in a loop, each on a new page and a new state, so none inherits Shift or a
    // dialog from the one before.
    const std::vector<test_case> cases{
        {"no page", [](auto&, auto&) {}, shown::own},
        {"page row", [](auto& s, auto& p) { s.setPageButtonViewModel(p.buttons); }, shown::normal},
        {"Shift with a shift row",
         [](auto& s, auto& p) {
             s.setPageButtonViewModel(p.buttons);
             s.setShiftPressed(true);
         },
         shown::shifted},
        {"Shift without a shift row",
         [](auto& s, auto& p) {
             // Removed before the page is set, so Shift is held with no Shift row to show and the
             // default row stays.
             p.buttons->setShiftState(nullptr);
             s.setPageButtonViewModel(p.buttons);
             s.setShiftPressed(true);
         },
         shown::normal},
        {"dialog set but hidden",
         [](auto& s, auto& p) {
             s.setPageButtonViewModel(p.buttons);
             s.setPageDialog(p.dialog);
         },
         shown::normal},
        {"dialog showing beats Shift",
         [](auto& s, auto& p) {
             s.setPageButtonViewModel(p.buttons);
             s.setPageDialog(p.dialog);
             // Shift is held as well, so the Shift row would be the answer if the dialog did not
             // come first.
             s.setShiftPressed(true);
             p.dialog->setShowing(true);
         },
         shown::dialog},
        {"page rows gone",
         [](auto& s, auto& p) {
             s.setPageButtonViewModel(p.buttons);
             // The button model stays set but has no row left to offer, so the choice runs through
             // to the state's own row.
             delete p.normal;
             delete p.shifted;
         },
         shown::own},
        {"page button model gone",
         [](auto& s, auto& p) {
             s.setPageButtonViewModel(p.buttons);
             delete p.buttons;
         },
         shown::own},
        {"showing dialog gone",
         [](auto& s, auto& p) {
             s.setPageButtonViewModel(p.buttons);
             s.setPageDialog(p.dialog);
             p.dialog->setShowing(true);
             // The dialog takes its button row with it, and the page's default row is next in
             // line.
             delete p.dialog;
         },
         shown::normal},
    };
    for (const auto& test : cases) {
        // Created before the state, so the state is destroyed first.
        auto page = std::make_unique<page_objects>();
        GlobalViewStateViewModel state;
        // Read while no page is set, when the choice can give nothing but the state's own row.
        ButtonViewModel* own = state.buttonViewModel();
        // These addresses are taken before the setup, which may delete the objects behind them.
        // Afterwards they are compared but not dereferenced.
        ButtonViewModel* normal = page->normal;
        ButtonViewModel* shifted = page->shifted;
        ButtonViewModel* dialogRow = page->dialog->buttonRowModel();
        test.setup(state, *page);
        ButtonViewModel* expected = test.expected == shown::own      ? own
                                    : test.expected == shown::normal ? normal
                                    : test.expected == shown::shifted ? shifted
                                                                      : dialogRow;
        EXPECT_EQ(state.buttonViewModel(), expected) << test.name;
    }
}

TEST_F(GlobalViewState, ShiftOnAPageWithAShiftRowLetsGoOfBothRows)
{
    page_objects page;
    show_all(*page.normal);
    show_all(*page.shifted);
    GlobalViewStateViewModel state;
    state.setPageButtonViewModel(page.buttons);
    // 0x03 sets bits 0 and 1, so buttons 0 and 1 of the default row are held.
    state.setButtonStates(0x03);
    EXPECT_TRUE(page.normal->button1()->down());

    QSignalSpy shift(&state, &GlobalViewStateViewModel::shiftPressedChanged);
    QSignalSpy row(&state, &GlobalViewStateViewModel::buttonViewModelChanged);
    state.setShiftPressed(true);
    // The repeat returns before any signal, which keeps both counts at 1.
    state.setShiftPressed(true);

    EXPECT_FALSE(page.normal->button1()->down());
    EXPECT_EQ(page.normal->downStates(), 0U);
    EXPECT_EQ(shift.count(), 1);
    EXPECT_EQ(row.count(), 1);
    // 0x80 is bit 7. Shift is still held, so button 7 goes down on the Shift row and the default
    // row stays untouched.
    state.setButtonStates(0x80);
    EXPECT_TRUE(page.shifted->button7()->down());
    EXPECT_FALSE(page.normal->button7()->down());
}

TEST_F(GlobalViewState, ShiftWithoutAShiftRowSignalsOnlyShift)
{
    page_objects page;
    page.buttons->setShiftState(nullptr);
    GlobalViewStateViewModel state;
    state.setPageButtonViewModel(page.buttons);
    QSignalSpy row(&state, &GlobalViewStateViewModel::buttonViewModelChanged);
    QSignalSpy shift(&state, &GlobalViewStateViewModel::shiftPressedChanged);
    state.setShiftPressed(true);
    EXPECT_EQ(shift.count(), 1);
    // The row shown is the default one before and after, so QML has nothing to read again.
    EXPECT_EQ(row.count(), 0);
}

TEST_F(GlobalViewState, SwitchingPagesLetsGoOfTheOldPagesButtons)
{
    page_objects first;
    page_objects second;
    show_all(*first.normal);
    GlobalViewStateViewModel state;
    state.setPageButtonViewModel(first.buttons);
    // 0x10 is bit 4, so button 4 of the first page is held.
    state.setButtonStates(0x10);
    EXPECT_TRUE(first.normal->button4()->down());

    QSignalSpy row(&state, &GlobalViewStateViewModel::buttonViewModelChanged);
    state.setPageButtonViewModel(first.buttons);  // the same page
    EXPECT_EQ(row.count(), 0);
    state.setPageButtonViewModel(second.buttons);
    // Let go by the switch itself; no new mask was sent.
    EXPECT_FALSE(first.normal->button4()->down());
    EXPECT_EQ(row.count(), 1);
    EXPECT_EQ(state.buttonViewModel(), second.normal);

    first.buttons->setDefaultState(new ButtonViewModel);  // the old page no longer reaches it
    EXPECT_EQ(row.count(), 1);
}

TEST_F(GlobalViewState, RowReplacementsSignalOnlyForTheRowShown)
{
    page_objects page;
    GlobalViewStateViewModel state;
    state.setPageButtonViewModel(page.buttons);
    QSignalSpy row(&state, &GlobalViewStateViewModel::buttonViewModelChanged);

    // The row set here is the one already in place. The count of 1 for the default row below shows
    // that the button model announces even such a repeat, so it is the view state that filters.
    page.buttons->setShiftState(page.shifted);  // not shown
    EXPECT_EQ(row.count(), 0);
    page.buttons->setDefaultState(page.normal);  // shown
    EXPECT_EQ(row.count(), 1);

    state.setShiftPressed(true);
    // Drops the signal that the change of Shift itself caused.
    row.clear();
    page.buttons->setDefaultState(page.normal);  // hidden behind the shift row
    EXPECT_EQ(row.count(), 0);
    // By the time the state hears of this there is no Shift row any more, so its check must rest
    // on Shift being held.
    page.buttons->setShiftState(nullptr);  // shown: the default row comes back
    EXPECT_EQ(row.count(), 1);
    EXPECT_EQ(state.buttonViewModel(), page.normal);
}

TEST_F(GlobalViewState, DialogChangesSignalTheDialogAndTheRow)
{
    page_objects page;
    GlobalViewStateViewModel state;
    // The row signal comes from the dialog signal (inside its emission), and
    // the dialog is already the new one when QML reads the row.
    std::vector<std::string> order;
    QObject::connect(&state, &GlobalViewStateViewModel::dialogChanged, [&] { order.push_back("dialog"); });
    // Reads the dialog inside the signal, which catches a state that signals before it stores the
    // new dialog.
    QObject::connect(&state, &GlobalViewStateViewModel::buttonViewModelChanged,
                     [&] { order.push_back(state.dialog() == page.dialog ? "row" : "row of another dialog"); });

    state.setPageDialog(page.dialog);
    state.setPageDialog(page.dialog);
    // One entry of each kind although the dialog was set twice. The order is left open: the
    // state's own connection was made in its constructor, before the one above, so "row" is noted
    // ahead of "dialog".
    EXPECT_THAT(order, ::testing::UnorderedElementsAre("dialog", "row"));
    EXPECT_EQ(state.dialog(), page.dialog);

    order.clear();
    page.dialog->setShowing(true);
    page.dialog->setShowing(false);
    // Showing and hiding keep the same dialog, so the row alone is announced.
    EXPECT_THAT(order, ::testing::ElementsAre("row", "row"));

    order.clear();
    Dialog other;
    state.setPageDialog(&other);
    page.dialog->setShowing(true);  // the old dialog no longer reaches it
    // A third entry here would mean that the replaced dialog was still connected.
    EXPECT_THAT(order, ::testing::UnorderedElementsAre("dialog", "row of another dialog"));
    state.setPageDialog(nullptr);
    EXPECT_EQ(state.dialog()->parent(), &state);
}

TEST_F(GlobalViewState, TouchAndButtonStatesAlwaysSignal)
{
    GlobalViewStateViewModel state;
    QSignalSpy touch(&state, &GlobalViewStateViewModel::erpTouchStateViewModelChanged);
    QSignalSpy row(&state, &GlobalViewStateViewModel::buttonViewModelChanged);
    QSignalSpy encoder2(state.erpTouchStateViewModel(), &ErpTouchStateViewModel::touched2Changed);
    // 0x04 is bit 2, the flag of encoder 2.
    state.setErpTouchState(0x04);
    state.setErpTouchState(0x04);
    state.setButtonStates(0);
    EXPECT_EQ(touch.count(), 2);
    // The touch model signals the real change once, while the state around it signalled both
    // calls.
    EXPECT_EQ(encoder2.count(), 1);
    EXPECT_EQ(row.count(), 1);
    EXPECT_TRUE(state.erpTouchStateViewModel()->erp2Touched());
}

}  // namespace
}  // namespace vq::odr::renderer
