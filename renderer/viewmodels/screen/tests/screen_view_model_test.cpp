/*
 * Checks the rules of ScreenViewModel that listeners depend on, counting its signals with
 * QSignalSpy. Text, bypass flag, button and parameter stay quiet when the same value is set twice,
 * while linked controls are announced on every call. The tests also fix what happens to objects
 * handed over: a replaced parameter is deleted later, and a button destroyed by its owner reads as
 * null.
 */
#include "viewmodels/screen/screen_view_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

class ScreenModels : public ::testing::Test {
protected:
    // Declared before the model, so the application exists first and is destroyed last.
    testing::qt_application app;
    ScreenViewModel screen;
};

TEST_F(ScreenModels, ANewModelHasNoFocus)
{
    EXPECT_TRUE(screen.focusedItemText().isEmpty());
    EXPECT_EQ(screen.button(), nullptr);
    EXPECT_EQ(screen.erp(), nullptr);
    EXPECT_FALSE(screen.bypassScreenTextReadout());
}

TEST_F(ScreenModels, TheTextAndTheBypassAreAnnouncedOncePerChange)
{
    QSignalSpy text(&screen, &ScreenViewModel::focusedItemTextChanged);
    QSignalSpy bypass(&screen, &ScreenViewModel::bypassScreenTextReadoutChanged);
    screen.setFocusedItemText("Tempo");
    screen.setFocusedItemText("Tempo");
    screen.setBypassScreenTextReadout(true);
    screen.setBypassScreenTextReadout(true);
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(bypass.count(), 1);
}

TEST_F(ScreenModels, ReplacingTheParameterDeletesTheOldOneLater)
{
    auto* first = new ErpParameter;
    ErpParameter second;
    QSignalSpy changed(&screen, &ScreenViewModel::erpChanged);
    QSignalSpy destroyed(first, &QObject::destroyed);

    screen.setErp(first, false);
    // Same pointer, only the flag differs, so the count stays at 1.
    screen.setErp(first, true);
    EXPECT_EQ(changed.count(), 1);

    screen.setErp(&second, true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(destroyed.count(), 0);
    // No event loop runs here, so the pending delete has to be run by hand; until then the old
    // parameter still exists.
    testing::qt_application::run_deferred_deletes();
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_EQ(screen.erp(), &second);
}

TEST_F(ScreenModels, AButtonDestroyedElsewhereCountsAsNone)
{
    QSignalSpy changed(&screen, &ScreenViewModel::buttonChanged);
    {
        SingleScreenButton button;
        screen.setButton(&button, false);
    }
    EXPECT_EQ(screen.button(), nullptr);
    // The model already reads as null, so setting null is no change and the count stays at 1 from
    // the first call.
    screen.setButton(nullptr, true);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ScreenModels, LinkedControlsAreAnnouncedEveryTime)
{
    QSignalSpy text(&screen, &ScreenViewModel::textLinkedControlsChanged);
    QSignalSpy buttons(&screen, &ScreenViewModel::buttonLinkedControlsChanged);
    QSignalSpy erps(&screen, &ScreenViewModel::erpLinkedControlsChanged);
    const LinkedControls steps{{5, -1}, {5, 1}};
    screen.setTextLinkedControls(steps);
    // Hands the model its own list back: an equal value still counts as a second announcement, and
    // the list must survive it.
    screen.setTextLinkedControls(screen.textLinkedControls());
    screen.setButtonLinkedControls({{4, 0}});
    screen.setErpLinkedControls({{3, 0}});
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(buttons.count(), 1);
    EXPECT_EQ(erps.count(), 1);
    EXPECT_EQ(screen.textLinkedControls(), steps);
    EXPECT_TRUE(screen.buttonLinkedControls().contains({4, 0}));
}

}  // namespace
}  // namespace vq::odr::renderer
