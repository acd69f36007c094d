/*
 * Drives a DisplayAccessibleMediator over a DeviceDisplayModel and checks which accessibility
 * events a change to the view models produces. A test alters the models, waits until the
 * mediator's flush timer has fired and posted jobs to io, then runs those jobs on another thread,
 * where a recording observer notes the event names and keeps the reported state. Nothing reaches
 * the observer before io->run(), so a test can count the jobs while they wait. Taking the record
 * also empties it, so an expectation covers just the events since the previous take.
 */
#include "qml/accessible/display_accessible_mediator.hpp"
#include "qml/accessible/tests/accessible_fixture.hpp"

#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Mediator : public ::testing::Test {
protected:
    Mediator()
    {
        mediator->addButtonRowObserver(observer);
        mediator->addErpRowObserver(observer);
        mediator->addScreenObserver(observer);
    }

    // Waits for the flush and runs its jobs on the Event thread.
    std::vector<std::string> flush()
    {
        // The jobs are posted when the timer fires, so running io with the timer still armed would
        // miss them and shift their events into the next flush. This has to be an EXPECT: the
        // ASSERT macros return without a value and don't compile in a function that returns a
        // vector.
        EXPECT_TRUE(testing::gui_application::settle(*mediator)) << "the mediator's flush timer still armed";
        io->run();
        return observer->take();
    }
    // A row the global view state shows as the page's: slot 0 plain, 1
    // checkable, 2 with an indicator, 3 hidden, 4 and 5 a dual button, 6 and
    // 7 plain. The page buttons adopt it.
    ButtonViewModel* showRow()
    {
        auto* row = new ButtonViewModel;
        for (int index = 0; index < ButtonViewModel::single_count; ++index) {
            row->setButtonState(index, QStringLiteral("B%1").arg(index), index != 3, true, index == 1);
        }
        row->setButtonType(1, 1);
        row->setButtonIndicatorVisible(2, true);
        // The dual button lies over the single buttons 4 and 5, which the loop has already filled.
        // Their own texts and checked states stay in the row but aren't reported while the dual
        // button covers them.
        row->setDualButtonState(4, QStringLiteral("Page"), true, true, true);
        pageButtons = std::make_unique<PageButtonViewModel>(row, nullptr);
        display.globalViewState()->setPageButtonViewModel(pageButtons.get());
        return row;
    }
    // The mixer page with its encoder row: slot 0 "Volume" at "0 dB", slot
    // 5 visible without texts, the others hidden.
    ErpRowModel* showMixer()
    {
        display.setActivePage(Pages::mixer);
        auto* erps = qobject_cast<ErpRowModel*>(display.mixerModel()->erpRowModel());
        erps->setAllParametersVisible(false);
        erps->parameter(0)->setVisible(true);
        erps->parameter(0)->setName(QStringLiteral("Volume"));
        erps->parameter(0)->setValueString(QStringLiteral("0 dB"), "0 dB");
        // Visibility alone doesn't make an encoder present: without name, section name and value
        // this slot is reported as absent. The first value it gets later therefore comes as a
        // whole "erp 5", not as "value 5".
        erps->parameter(5)->setVisible(true);
        erps->parameter(5)->setName({});
        erps->parameter(5)->setSectionName({});
        erps->parameter(5)->setValueString({}, {});
        return erps;
    }
    ScreenViewModel* mixerScreen() const
    {
        return qobject_cast<ScreenViewModel*>(display.mixerModel()->screenModel());
    }

    // Members are built in this order and destroyed in reverse. The application object has to
    // exist before the models and timers that rely on it, and display comes before the mediator,
    // which is given a plain pointer to it.
    testing::gui_application app;
    std::shared_ptr<testing::event_thread_io> io = std::make_shared<testing::event_thread_io>();
    DeviceDisplayModel display{std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial")};
    std::shared_ptr<DisplayAccessibleMediator> mediator = std::make_shared<DisplayAccessibleMediator>(io, &display);
    std::shared_ptr<testing::recording_observer> observer = std::make_shared<testing::recording_observer>();
    std::unique_ptr<PageButtonViewModel> pageButtons;
};

// forceUpdate() posts its job at once, with no timer to wait for, and that single job carries all
// three notifications. Two observers per kind are accepted and both hear the same events.
TEST_F(Mediator, ForceUpdateNotifiesTheThreeModelsOnceEachAndAThirdObserverIsRefused)
{
    mediator->forceUpdate();
    EXPECT_EQ(io->posted(), 1U);
    const std::thread::id events = io->run();
    EXPECT_THAT(observer->take(), ElementsAre("all_buttons", "all_erps", "screen"));
    for (const auto& thread : observer->threads()) {
        EXPECT_EQ(thread, events);
    }

    const auto second = std::make_shared<testing::recording_observer>();
    const auto third = std::make_shared<testing::recording_observer>();
    mediator->addButtonRowObserver(second);
    mediator->addErpRowObserver(second);
    mediator->addScreenObserver(second);
    EXPECT_THROW(mediator->addButtonRowObserver(third), std::exception);
    EXPECT_THROW(mediator->addErpRowObserver(third), std::exception);
    EXPECT_THROW(mediator->addScreenObserver(third), std::exception);
    // The local pointer is the sole owner again, so none of the three refused calls kept a
    // reference.
    EXPECT_EQ(third.use_count(), 1);
    mediator->forceUpdate();
    io->run();
    EXPECT_THAT(observer->take(), ElementsAre("all_buttons", "all_erps", "screen"));
    EXPECT_THAT(second->take(), ElementsAre("all_buttons", "all_erps", "screen"));
}

// Coalescing is checked through two counters: armed counts the timers started, and io->posted() is
// a running total, hence the difference to the value taken before the changes.
TEST_F(Mediator, ChangesBeforeTheTimerGiveOneTimerAndOneFlushAndLaterOnesANewTimer)
{
    ButtonViewModel* row = showRow();
    EXPECT_THAT(flush(), ElementsAre("all_buttons"));

    QSignalSpy armed(&*mediator, &DisplayAccessibleMediator::eventTimerStarted);
    const std::size_t before = io->posted();
    row->setButtonChecked(1, true);
    // Turning the event loop and sleeping between the changes shows that later ones join a timer
    // that is already running, not merely that changes made in one turn are grouped.
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(1ms);
    row->setButtonText(0, QStringLiteral("Zero"));
    row->setButtonIndicatorEnabled(2, true);
    row->setButtonChecked(1, false);
    row->setButtonChecked(1, true);
    ASSERT_TRUE(testing::gui_application::settle(*mediator)) << "the mediator's flush timer still armed";
    EXPECT_EQ(armed.count(), 1);
    // Five changes touch three slots and give three jobs: the text of 0, the state of 1 and the
    // label of 2. Slot 1 went checked, unchecked, checked, so just its final state is sent.
    EXPECT_EQ(io->posted() - before, 3U);

    // The jobs wait on the Event thread; a change arms a new timer.
    row->setButtonText(7, QStringLiteral("Seven"));
    ASSERT_TRUE(testing::gui_application::settle(*mediator)) << "the mediator's flush timer still armed";
    EXPECT_EQ(armed.count(), 2);
    // The three jobs of the first flush haven't run yet, and the second flush adds one for slot 7:
    // 3 + 1 = 4. They run in the order they were posted.
    EXPECT_EQ(io->waiting(), 4U);
    const std::thread::id events = io->run();
    EXPECT_THAT(observer->take(), ElementsAre("button 0", "state 1", "label 2", "button 7"));
    EXPECT_NE(events, std::this_thread::get_id());
    for (const auto& thread : observer->threads()) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    EXPECT_EQ(observer->buttons[0].text, "Zero");
    EXPECT_EQ(observer->buttons[1].state, 2);
    EXPECT_EQ(observer->buttons[2].indicator, 2);
}

// A change is reported as narrowly as possible: a state, kind, label or value by itself where that
// suffices, the whole button or encoder when its text or presence changes, and nothing when the
// reported state ends up the same.
TEST_F(Mediator, EachChangeReachesTheObserverInItsOwnGranularity)
{
    ErpRowModel* erps = showMixer();
    ButtonViewModel* row = showRow();
    EXPECT_THAT(flush(), ElementsAre("all_buttons", "all_erps", "page", "screen"));
    EXPECT_EQ(observer->buttons[4], (pmx::accessible_button_state{"Page", 3, 1, 0, true}));
    EXPECT_EQ(observer->erps[0], (pmx::accessible_erp_state{true, std::nullopt, "Volume", "0 dB", true}));
    EXPECT_FALSE(observer->erps[5].present);

    struct change {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> expected;
    };
    // The rows build on each other, so their order matters. "checked and back" starts from the
    // checked state left by the row before and ends there, so nothing is sent; "same current page"
    // likewise goes from 2 to 3 and back to 2. In the last row the "page" event also covers the
    // new current page, so no separate "current_page" follows.
    const std::vector<change> changes = {
        {"checked of a mirrored slot", [&] { row->setButtonChecked(1, true); }, {"state 1"}},
        {"checked and back", [&] { row->setButtonChecked(1, false), row->setButtonChecked(1, true); }, {}},
        {"type", [&] { row->setButtonType(1, 0); }, {"kind 1"}},
        {"indicator", [&] { row->setButtonIndicatorEnabled(2, true); }, {"label 2"}},
        {"indicator shown", [&] { row->setButtonIndicatorVisible(1, true); }, {"button 1"}},
        {"state of a hidden button", [&] { row->setButtonEnabled(3, false); }, {}},
        {"hidden button shown", [&] { row->setButtonVisible(3, true); }, {"button 3"}},
        {"text", [&] { row->setButtonText(0, QStringLiteral("Zero")); }, {"button 0"}},
        {"a half disabled", [&] { row->setDualButtonLeftEnabled(4, false); }, {"state 4"}},
        {"the button under a dual button", [&] { row->setButtonChecked(4, true), row->setButtonText(5, "x"); }, {}},
        {"dual text", [&] { row->setDualButtonText(4, QStringLiteral("Bank")); }, {"button 4", "button 5"}},
        {"dual hidden", [&] { row->setDualButtonVisible(4, false); }, {"button 4", "button 5"}},
        {"encoder value", [&] { erps->parameter(0)->setValueString(QStringLiteral("-3 dB"), "-3 dB"); }, {"value 0"}},
        {"value of an empty slot", [&] { erps->parameter(5)->setValueString(QStringLiteral("On"), {}); },
         {"erp 5"}},
        {"encoder name", [&] { erps->parameter(0)->setName(QStringLiteral("Pan")); }, {"erp 0"}},
        {"encoder hidden", [&] { erps->parameter(0)->setVisible(false); }, {"erp 0"}},
        {"hidden encoder's value", [&] { erps->parameter(0)->setValueString(QStringLiteral("C"), "C"); }, {}},
        {"current page", [&] { erps->setCurrentPage(2); }, {"current_page"}},
        {"same current page", [&] { erps->setCurrentPage(3), erps->setCurrentPage(2); }, {}},
        {"pages", [&] { erps->setNumPages(4); }, {"page"}},
        {"page and current page", [&] { erps->setCurrentPage(1), erps->setPageName(QStringLiteral("Sends")); },
         {"page"}},
    };
    for (const auto& test : changes) {
        test.make();
        EXPECT_EQ(flush(), test.expected) << test.name;
    }
    // Slot 1 was last set checked, but since its type became 0 its state reads 1 instead of the 2
    // a checked checkable button gives. The indicator made visible later shows as 1.
    EXPECT_EQ(observer->buttons[1], (pmx::accessible_button_state{"B1", 5, 1, 1, true}));
    // A fresh row replaces all the buttons in one event and leaves the encoders and the paging as
    // the table left them, which the checks below read back.
    showRow();
    EXPECT_THAT(flush(), ElementsAre("all_buttons"));
    EXPECT_EQ(observer->erps[5].value_text, "On");
    EXPECT_EQ(observer->page.position, 1);
    EXPECT_TRUE(observer->page.has_position);
    EXPECT_EQ(observer->page.count, 4);
    EXPECT_EQ(observer->page.page_name, "Sends");
}

TEST_F(Mediator, OneFlushSendsButtonsThenEncodersThenTheScreen)
{
    ErpRowModel* erps = showMixer();
    ButtonViewModel* row = showRow();
    flush();
    // The changes are made roughly in reverse, screen first and buttons last, so the expected
    // order can't come from the order of the calls.
    mixerScreen()->setFocusedItemText(QStringLiteral("Mixer"));
    mixerScreen()->setErpLinkedControls({{1, 0}});
    erps->setCurrentPage(1);
    erps->parameter(0)->setValueString(QStringLiteral("1 dB"), "1 dB");
    erps->parameter(0)->setSectionName(QStringLiteral("Track"));
    row->setButtonChecked(1, true);
    row->setButtonText(6, QStringLiteral("Six"));
    row->setButtonText(0, QStringLiteral("Zero"));
    // Button 6 comes before state 1 because whole buttons are sent ahead of states, by slot within
    // each group. The value and the section name of encoder 0 merge into one "erp 0", with no
    // "value 0" beside it.
    EXPECT_THAT(flush(),
                ElementsAre("button 0", "button 6", "state 1", "erp 0", "current_page", "text", "links"));
}

TEST_F(Mediator, WhileADialogShowsTheEncodersAndPagingAreEmptyAndTheButtonsAreTheDialogs)
{
    ErpRowModel* erps = showMixer();
    showRow();
    mixerScreen()->setFocusedItemText(QStringLiteral("Mixer"));
    flush();

    Dialog dialog;
    dialog.setScreenText(QStringLiteral("Reset?"), {});
    display.globalViewState()->setPageDialog(&dialog);
    // Setting a dialog changes nothing by itself; it takes over the display once it shows.
    EXPECT_THAT(flush(), IsEmpty());
    dialog.setShowing(true);
    EXPECT_THAT(flush(), ElementsAre("all_buttons", "all_erps", "page", "screen"));
    // The test sets no button texts, so these are the dialog's defaults. Index 6 and 7 here are
    // the screen buttons 7 and 8 of the spoken text, which counts from 1.
    EXPECT_EQ(observer->buttons[6].text, "Cancel");
    EXPECT_EQ(observer->buttons[7].text, "OK");
    EXPECT_FALSE(observer->buttons[0].present);
    EXPECT_EQ(observer->erps, pmx::erp_row{});
    EXPECT_FALSE(observer->page.has_position);
    EXPECT_EQ(observer->page.count, 0);
    EXPECT_EQ(observer->screen.announcement, 1);
    EXPECT_EQ(observer->screen.focused_item_text, "Reset?,\nPress screen button 7 to Cancel,\nPress screen button 8 to OK");

    // The page's encoders are not followed meanwhile, and the page's screen
    // model, evaluated now, is taken as none.
    erps->parameter(0)->setValueString(QStringLiteral("6 dB"), "6 dB");
    emit display.mixerModel()->screenModelChanged();
    EXPECT_THAT(flush(), IsEmpty());

    // Closed: both rows again, and the screen without a model until the page
    // names its screen model again.
    dialog.setShowing(false);
    EXPECT_THAT(flush(), ElementsAre("all_buttons", "all_erps", "page", "screen"));
    EXPECT_EQ(observer->buttons[0].text, "B0");
    // The value was changed unheard while the dialog showed, so the encoders must be read anew on
    // closing, not restored from an earlier copy.
    EXPECT_EQ(observer->erps[0].value_text, "6 dB");
    EXPECT_EQ(observer->screen.announcement, 0);
    EXPECT_EQ(observer->screen.focused_item_text, "");
    emit display.mixerModel()->screenModelChanged();
    EXPECT_THAT(flush(), ElementsAre("screen"));
    EXPECT_EQ(observer->screen.focused_item_text, "Mixer");
}

// A posted job has to carry or share what it needs, since the mediator is gone when it runs. The
// change still waiting for its timer is dropped: "button 0" is missing from the expected events.
TEST_F(Mediator, JobsStillWaitingOnTheEventThreadOutliveTheMediator)
{
    ButtonViewModel* row = showRow();
    flush();
    row->setButtonChecked(1, true);
    // Posts its job immediately, ahead of the flush for the checked button. That is why "state 1"
    // comes last although the button was changed first; the full update doesn't cancel the pending
    // change.
    mediator->forceUpdate();
    ASSERT_TRUE(testing::gui_application::settle(*mediator)) << "the mediator's flush timer still armed";
    // A change that arms a timer that never fires.
    row->setButtonText(0, QStringLiteral("Zero"));
    QCoreApplication::processEvents();
    mediator.reset();
    io->run();
    EXPECT_THAT(observer->take(), ElementsAre("all_buttons", "all_erps", "screen", "state 1"));
    EXPECT_EQ(observer->buttons[1].state, 2);
}

}  // namespace
}  // namespace vq::odr::renderer
