/*
 * Checks the order and the merging of touch, button and shift changes within one batch. The
 * fixture turns three signals of the global view state into words in `seen`, so a test can compare
 * what was set, and in which order, with the order of the model's setters.
 */
#include "display/observers/display_parts_observer.hpp"
#include "display/observers/testing/recording_display_controller.hpp"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

class DisplayPartsObserver : public ::testing::Test {
protected:
    DisplayPartsObserver()
    {
        QObject::connect(state, &GlobalViewStateViewModel::erpTouchStateViewModelChanged,
                         [this] { seen.push_back("touch"); });
        QObject::connect(state, &GlobalViewStateViewModel::buttonViewModelChanged, [this] { seen.push_back("row"); });
        QObject::connect(state, &GlobalViewStateViewModel::shiftPressedChanged, [this] { seen.push_back("shift"); });
        model.set_observer(observer);
    }

    void apply_batch() { ASSERT_TRUE(testing::wait_for_batch(*controller)) << "a batch on the display model"; }

    // QCoreApplication keeps references to argc and argv, so they are members declared before it
    // and live longer. `name` holds eight letters and the closing zero.
    int argc = 1;
    char name[9] = "observer";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    GlobalViewStateViewModel* state = controller->model.globalViewState();
    std::shared_ptr<DeviceDisplayDisplayPartsModelObserver> observer =
        std::make_shared<DeviceDisplayDisplayPartsModelObserver>(controller);
    pmx::global_display_parts_model model;
    std::vector<std::string> seen;
};

TEST_F(DisplayPartsObserver, TouchReleaseTouchInOneBatchAppliesTheLastMaskOnce)
{
    QSignalSpy encoder3(state->erpTouchStateViewModel(), &ErpTouchStateViewModel::touched3Changed);
    // 0x08 is bit 3, which stands for encoder 3. The masks 0x08, 0x00, 0x08 merge into the last
    // one, so touched3Changed comes once; replayed one by one they would give three.
    model.set_erp_touch_states(0x08);
    model.set_erp_touch_states(0x00);
    model.set_erp_touch_states(0x08);
    EXPECT_TRUE(observer->hasPendingChanges());

    apply_batch();

    EXPECT_THAT(seen, ElementsAre("touch"));
    EXPECT_EQ(encoder3.count(), 1);
    EXPECT_TRUE(state->erpTouchStateViewModel()->erp3Touched());
    EXPECT_EQ(controller->direct_calls, 1);
}

TEST_F(DisplayPartsObserver, ButtonsGoBeforeShift)
{
    // Set in the order shift, buttons, touch, the reverse of the order in which the batch applies
    // them.
    model.set_shift_pressed(true);
    model.set_button_states(0x01);
    model.set_erp_touch_states(0x01);

    apply_batch();

    EXPECT_THAT(seen, ElementsAre("touch", "row", "shift"));
    EXPECT_EQ(state->buttonViewModel()->downStates(), 0x01U);
    EXPECT_TRUE(state->shiftPressed());
}

TEST_F(DisplayPartsObserver, OnlyWhatChangedIsSet)
{
    model.set_shift_pressed(true);
    apply_batch();
    EXPECT_THAT(seen, ElementsAre("shift"));
}

TEST_F(DisplayPartsObserver, AnEmptyBatchSetsNothing)
{
    // Starts a timer with no change merged. The batch still enters withDeviceModel() once, which
    // is what apply_batch() waits for, but finds nothing to set.
    emit observer->eventTimerStarted();  // a late start request
    apply_batch();
    EXPECT_EQ(controller->direct_calls, 1);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace vq::odr::renderer
