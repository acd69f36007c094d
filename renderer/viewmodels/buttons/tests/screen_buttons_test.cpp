/*
 * Pins down how the single and dual screen buttons react when visibility, enabling and
 * checkability change, including which signals fire and how often. Each test brings a button into
 * a known state, attaches a QSignalSpy after the setup where only later signals should count,
 * makes the change, then reads the getters and the counts. The dual button's halves have enabled
 * flags of their own, so several tests follow those through disabling and enabling the whole
 * button.
 */
#include "viewmodels/buttons/screen_buttons.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

class ScreenButtons : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this member exists before the body creates
    // a button and outlives it.
    testing::qt_application app;
};

TEST_F(ScreenButtons, CheckedFollowsOnlyACheckableButton)
{
    SingleScreenButton button;
    QSignalSpy checked(&button, &SingleScreenButton::checkedChanged);
    // A new button is not checkable, so this call must leave the state alone and stay silent.
    button.setChecked(true);
    EXPECT_FALSE(button.checked());
    EXPECT_EQ(checked.count(), 0);

    button.setCheckable(true);
    button.setChecked(true);
    EXPECT_TRUE(button.checked());
    EXPECT_EQ(checked.count(), 1);
}

TEST_F(ScreenButtons, AButtonThatStopsBeingCheckableIsUnchecked)
{
    SingleScreenButton button;
    button.setCheckable(true);
    button.setChecked(true);
    // Both spies start after the setup, so they count only what the loss of checkability causes:
    // one signal each.
    QSignalSpy checkable(&button, &SingleScreenButton::checkableChanged);
    QSignalSpy checked(&button, &SingleScreenButton::checkedChanged);

    button.setCheckable(false);

    EXPECT_FALSE(button.checkable());
    EXPECT_FALSE(button.checked());
    EXPECT_EQ(checkable.count(), 1);
    EXPECT_EQ(checked.count(), 1);
    // Repeating the call changes nothing, so both counts must stay at 1.
    button.setCheckable(false);
    EXPECT_EQ(checkable.count(), 1);
    EXPECT_EQ(checked.count(), 1);
}

TEST_F(ScreenButtons, HidingOrDisablingAHeldSingleButtonLetsGo)
{
    for (const bool hide : {true, false}) {
        SingleScreenButton button;
        // Shown first, so that the hiding pass makes a real change from true to false. The
        // streamed `hide` tells which pass failed.
        button.setVisible(true);
        button.setDown(true);
        QSignalSpy down(&button, &SingleScreenButton::downChanged);
        hide ? button.setVisible(false) : button.setEnabled(false);
        EXPECT_FALSE(button.down()) << hide;
        EXPECT_EQ(down.count(), 1) << hide;
    }
}

TEST_F(ScreenButtons, ResetBlanksTheButtonButKeepsFlashingTypeAndHighlight)
{
    // Each property that reset clears is first moved away from its blank value, otherwise the
    // checks below would pass without reset doing anything.
    SingleScreenButton button;
    button.setText("Play");
    button.setVisible(true);
    button.setEnabled(false);
    button.setCheckable(true);
    button.setChecked(true);
    button.setFlashing(true);
    button.setButtonType(1);
    button.setIndicatorVisible(true);
    button.setIndicatorEnabled(true);
    button.setIndicatorHighlighted(true);
    button.setIsContainerPlugin(true);
    button.setIsChildPlugin(true);
    button.setIcon(SingleScreenButton::VTS);
    QSignalSpy icon(&button, &SingleScreenButton::iconChanged);

    button.reset();

    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_FALSE(button.visible());
    EXPECT_TRUE(button.enabled());
    EXPECT_FALSE(button.checkable());
    EXPECT_FALSE(button.checked());
    EXPECT_FALSE(button.indicatorVisible());
    EXPECT_FALSE(button.indicatorEnabled());
    EXPECT_FALSE(button.isContainerPlugin());
    EXPECT_FALSE(button.isChildPlugin());
    EXPECT_EQ(button.icon(), SingleScreenButton::None);
    EXPECT_EQ(icon.count(), 1);
    // These three keep the values set above; reset must not touch them.
    EXPECT_TRUE(button.flashing());
    EXPECT_EQ(button.buttonType(), 1);
    EXPECT_TRUE(button.indicatorHighlighted());
}

TEST_F(ScreenButtons, DualHalvesAreRememberedAcrossDisabling)
{
    DualScreenButton button;
    button.setLeftEnabled(false);
    QSignalSpy left(&button, &DualScreenButton::leftEnabledChanged);
    QSignalSpy right(&button, &DualScreenButton::rightEnabledChanged);

    button.setEnabled(false);
    EXPECT_FALSE(button.leftEnabled());
    EXPECT_FALSE(button.rightEnabled());
    button.setLeftEnabled(true);  // ignored while disabled
    button.setEnabled(false);     // disabling again forgets nothing
    button.setEnabled(true);

    EXPECT_FALSE(button.leftEnabled());
    EXPECT_TRUE(button.rightEnabled());
    // Right goes from true to false to true, giving two signals. Left reads false at both ends and
    // must still signal twice.
    EXPECT_EQ(left.count(), 2);
    EXPECT_EQ(right.count(), 2);
}

TEST_F(ScreenButtons, ReEnablingAnEnabledDualButtonLeavesTheHalves)
{
    DualScreenButton button;
    button.setLeftEnabled(false);
    button.setLeftEnabled(true);  // remembers false
    QSignalSpy left(&button, &DualScreenButton::leftEnabledChanged);

    // The button is already enabled, so the remembered false must not be copied back over the left
    // half.
    button.setEnabled(true);

    EXPECT_TRUE(button.leftEnabled());
    EXPECT_EQ(left.count(), 0);
}

TEST_F(ScreenButtons, DualHalfSettersSignalEveryTime)
{
    DualScreenButton button;
    QSignalSpy left(&button, &DualScreenButton::leftEnabledChanged);
    button.setLeftEnabled(true);
    button.setLeftEnabled(true);
    EXPECT_EQ(left.count(), 2);
}

TEST_F(ScreenButtons, DualButtonLetsGoOnHideDisableAndHalfDisable)
{
    // Builds a fresh button with both halves held for each block, since every case lets go of at
    // least one half. It is returned by pointer because a QObject cannot be copied or moved.
    const auto held = [] {
        auto button = std::make_unique<DualScreenButton>();
        button->setVisible(true);
        button->setLeftDown(true);
        button->setRightDown(true);
        return button;
    };
    {
        auto button = held();
        button->setVisible(false);
        EXPECT_FALSE(button->leftDown());
        EXPECT_FALSE(button->rightDown());
    }
    {
        auto button = held();
        button->setEnabled(false);
        EXPECT_FALSE(button->leftDown());
        EXPECT_FALSE(button->rightDown());
    }
    {
        auto button = held();
        // Disabling one half lets go of that half only.
        button->setRightEnabled(false);
        EXPECT_TRUE(button->leftDown());
        EXPECT_FALSE(button->rightDown());
    }
}

TEST_F(ScreenButtons, DualResetRestoresTheBlankButton)
{
    DualScreenButton button;
    button.setText("<>");
    button.setVisible(true);
    // Leaves a disabled half behind a disabled button, so reset has to discard the remembered
    // state and not restore it.
    button.setRightEnabled(false);
    button.setEnabled(false);
    button.reset();
    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_FALSE(button.visible());
    EXPECT_TRUE(button.enabled());
    EXPECT_TRUE(button.leftEnabled());
    EXPECT_TRUE(button.rightEnabled());
}

}  // namespace
}  // namespace vq::odr::renderer
