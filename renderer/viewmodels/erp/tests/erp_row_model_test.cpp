/*
 * Exercises one encoder's parameter, the row that holds several of them and the touch state,
 * through their public setters and signals. Signal spies count from their creation, so the
 * expected numbers within a test add up over its steps. Replaced models are deleted late, so tests
 * hold them in a QPointer and run the deferred deletes before asking whether they are gone.
 */
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

class ErpRows : public ::testing::Test {
protected:
    // As a fixture member it is built before the models in a test body and outlives them.
    testing::qt_application app;
};

TEST_F(ErpRows, ANewParameterIsHiddenEnabledWithAnEmptyValue)
{
    ErpParameter parameter;
    EXPECT_FALSE(parameter.visible());
    EXPECT_TRUE(parameter.enabled());
    EXPECT_TRUE(parameter.name().isEmpty());
    ASSERT_NE(parameter.value(), nullptr);
    EXPECT_EQ(parameter.value()->parameterStyle(), BaseErpValueModel::String);
    EXPECT_TRUE(parameter.valueString().isEmpty());
}

TEST_F(ErpRows, InstallingValues)
{
    ErpParameter parameter;
    QSignalSpy value(&parameter, &ErpParameter::valueChanged);
    QSignalSpy text(&parameter, &ErpParameter::valueStringChanged);

    parameter.setValue(parameter.value(), true);  // the same one
    EXPECT_EQ(value.count(), 0);

    // A QPointer turns null when its object dies, so it can be checked later without touching a
    // deleted model.
    QPointer<BaseErpValueModel> first = parameter.value();
    auto* toggle = new ToggleErpValueModel;
    parameter.setValue(toggle, false);  // the old one is kept
    EXPECT_EQ(toggle->parent(), &parameter);
    EXPECT_EQ(value.count(), 1);
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(parameter.valueString(), "Off");

    toggle->setOn(true);  // the new one's texts reach the parameter
    EXPECT_EQ(text.count(), 2);
    // The kept model still changes and signals, but the parameter must have stopped listening to
    // it.
    first->setValueString("old", "");  // the kept one's no longer do
    EXPECT_EQ(text.count(), 2);

    QPointer<ToggleErpValueModel> held = toggle;
    parameter.setValue(nullptr, true);  // null installs an empty one
    ASSERT_NE(parameter.value(), nullptr);
    EXPECT_NE(parameter.value(), toggle);
    EXPECT_EQ(value.count(), 2);
    EXPECT_EQ(text.count(), 3);
    // Deletion waits for this call. The toggle was replaced with true and goes; the first model
    // was replaced with false and stays.
    testing::qt_application::run_deferred_deletes();
    EXPECT_TRUE(held.isNull());
    EXPECT_FALSE(first.isNull());
}

TEST_F(ErpRows, SetValueStringReplacesAValueThatIsGone)
{
    ErpParameter parameter;
    // Deleting the model behind the parameter's back must leave a null value, not a dangling
    // pointer.
    delete parameter.value();
    EXPECT_EQ(parameter.value(), nullptr);
    EXPECT_TRUE(parameter.valueString().isEmpty());
    QSignalSpy value(&parameter, &ErpParameter::valueChanged);
    QSignalSpy text(&parameter, &ErpParameter::valueStringChanged);

    // With nothing to write into, the call has to install a new model first, hence the one value
    // signal.
    parameter.setValueString("12 dB", "12 decibel");

    EXPECT_EQ(value.count(), 1);
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(parameter.valueString(), "12 dB");
    EXPECT_EQ(parameter.accessibleText(), "12 decibel");
}

TEST_F(ErpRows, DiscreteValueOnlyForDiscreteSlots)
{
    ErpRowModel row;
    row.setParameterValue(0, new MenuErpValueModel);
    row.setParameterValue(1, new ToggleErpValueModel);
    row.setParameterValue(2, new KnobErpValueModel);
    // Slot 3 still holds its empty default, and 8 and -1 lie outside the row. These must be
    // ignored without a crash.
    for (int index : {0, 1, 2, 3, 8, -1}) {
        row.setDiscreteValue(index, 4);
    }
    // The menu has no items, yet 4 is stored: the value is not limited to the item count.
    EXPECT_EQ(qobject_cast<MenuErpValueModel*>(row.erp0()->value())->value(), 4);
    EXPECT_FALSE(qobject_cast<ToggleErpValueModel*>(row.erp1()->value())->on());
    EXPECT_EQ(qobject_cast<KnobErpValueModel*>(row.erp2()->value())->value(), 0.0F);
}

TEST_F(ErpRows, ReplacingASlotValueDeletesTheOldOneLater)
{
    ErpRowModel row;
    QPointer<BaseErpValueModel> old = row.erp3()->value();
    row.setParameterValue(3, new PercentageDiscreteErpValueModel);
    // Index 9 has no slot, so the row does not take this model over; the parent given here is what
    // frees it.
    row.setParameterValue(9, new PercentageDiscreteErpValueModel(&row));
    testing::qt_application::run_deferred_deletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(row.erp3()->valueString(), "0");
}

TEST_F(ErpRows, AnyParameterVisibleFollowsTheSlots)
{
    ErpRowModel row;
    QSignalSpy any(&row, &ErpRowModel::anyParameterVisibleChanged);
    EXPECT_FALSE(row.anyParameterVisible());
    row.erp5()->setVisible(true);
    EXPECT_TRUE(row.anyParameterVisible());
    row.erp5()->setVisible(false);
    EXPECT_FALSE(row.anyParameterVisible());
    EXPECT_EQ(any.count(), 2);
    row.setAllParametersVisible(true);
    EXPECT_TRUE(row.anyParameterVisible());
    // The signal follows each slot's change, not the combined result: 2 from before plus 8 slots
    // turning visible make 10, though the answer flipped just once.
    EXPECT_EQ(any.count(), 10);
}

TEST_F(ErpRows, Paging)
{
    ErpRowModel row;
    QSignalSpy page(&row, &ErpRowModel::currentPageChanged);
    row.resetCurrentPage();
    row.resetCurrentPage();
    EXPECT_EQ(row.currentPage(), -1);
    // Two resets give one signal, so resetting a page that is already -1 stays silent.
    EXPECT_EQ(page.count(), 1);
    row.setPageName("Filter");
    row.setPageGroupName("Synth");
    row.setPageType(1);
    EXPECT_EQ(row.pageName(), "Filter");
    EXPECT_EQ(row.pageGroupName(), "Synth");
    EXPECT_EQ(row.pageType(), 1);
}

TEST_F(ErpRows, TouchSignalsComeInBitOrderForChangedBitsOnly)
{
    ErpTouchStateViewModel touch;
    std::vector<int> order;
    const std::vector<void (ErpTouchStateViewModel::*)()> touched{
        &ErpTouchStateViewModel::touched0Changed, &ErpTouchStateViewModel::touched1Changed,
        &ErpTouchStateViewModel::touched2Changed, &ErpTouchStateViewModel::touched3Changed,
        &ErpTouchStateViewModel::touched4Changed, &ErpTouchStateViewModel::touched5Changed,
        &ErpTouchStateViewModel::touched6Changed, &ErpTouchStateViewModel::touched7Changed};
    // The index is captured by value, so each connection records its own bit number.
    for (int i = 0; i < 8; ++i) {
        QObject::connect(&touch, touched[static_cast<std::size_t>(i)], [&order, i] { order.push_back(i); });
    }
    touch.setTouchMask(0x01);
    // Drops the signal caused by the first mask, which only sets the starting state.
    order.clear();
    touch.setTouchMask(0x82);
    // 0x01 against 0x82 differs in bits 0, 1 and 7: bit 0 is released and the other two are
    // pressed, and a release signals like a press.
    EXPECT_THAT(order, ::testing::ElementsAre(0, 1, 7));
    EXPECT_TRUE(touch.erp1Touched());
    EXPECT_TRUE(touch.erp7Touched());
    EXPECT_FALSE(touch.erp0Touched());

    order.clear();
    touch.setTouchMask(0x82);
    // Bit 8 belongs to no encoder, so it raises no touch signal, but the mask still keeps it.
    touch.setTouchMask(0x182);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(touch.touchMask(), 0x182U);
}

}  // namespace
}  // namespace vq::odr::renderer
