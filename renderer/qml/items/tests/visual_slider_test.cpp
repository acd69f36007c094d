/*
 * Checks how the slider limits writes, when it notifies and how it derives its relative position.
 * Where signals are counted, the spies are created after the starting values are set, so the setup
 * does not add to the counts.
 */
#include "qml/items/visual_slider.hpp"
#include "qml/items/tests/painted_item.hpp"

#include <QSignalSpy>

#include <cmath>

namespace vq::odr::renderer::testing {
namespace {

using VisualSliderTest = ItemTest;

TEST_F(VisualSliderTest, ValueLimitedToTheRangeWithMinWinning)
{
    struct Case {
        const char* name;
        double min, max, start, write;
        double stored;
        int notifications;
    };
    // In the last row 1.5 is first cut to the max of 1 and then raised to the min of 2.
    const Case cases[] = {
        {"above max", 0, 1, 0, 2, 1, 1},
        {"below min", 0, 1, 0.5, -1, 0, 1},
        {"inside", -1, 1, 0, 0.25, 0.25, 1},
        {"the same number", 0, 1, 0.5, 0.5, 0.5, 0},
        // Limited to the old value, still told.
        {"limited to the old value", 0, 1, 1, 5, 1, 1},
        {"min above max", 2, 1, 0, 1.5, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VisualSlider slider;
        slider.setMin(c.min);
        slider.setMax(c.max);
        slider.setValue(c.start);
        QSignalSpy spy(&slider, &VisualSlider::valueChanged);
        slider.setValue(c.write);
        EXPECT_EQ(slider.value(), c.stored);
        EXPECT_EQ(spy.count(), c.notifications);
    }
}

TEST_F(VisualSliderTest, RangeChangesLeaveTheValueAlone)
{
    VisualSlider slider;
    slider.setValue(0.8);
    QSignalSpy minSpy(&slider, &VisualSlider::minChanged);
    QSignalSpy maxSpy(&slider, &VisualSlider::maxChanged);
    QSignalSpy valueSpy(&slider, &VisualSlider::valueChanged);
    // The value 0.8 now lies above the max and stays there until a different number is written.
    slider.setMax(0.5);
    slider.setMax(0.5);
    // The min is already 0.0, so only the next call notifies.
    slider.setMin(0.0);
    slider.setMin(-0.5);
    EXPECT_EQ(maxSpy.count(), 1);
    EXPECT_EQ(minSpy.count(), 1);
    EXPECT_EQ(valueSpy.count(), 0);
    EXPECT_EQ(slider.value(), 0.8);
}

TEST_F(VisualSliderTest, PositionIsRelativeAndZeroForAnEmptyRange)
{
    VisualSlider slider;
    slider.setMin(-1);
    slider.setMax(1);
    slider.setValue(0);
    EXPECT_DOUBLE_EQ(slider.position(), 0.5);
    slider.setValue(1);
    EXPECT_DOUBLE_EQ(slider.position(), 1.0);

    // Min, max and value are all 1 here, so a plain division would be 0 / 0.
    slider.setMin(1);
    EXPECT_EQ(slider.position(), 0.0);
    slider.setMin(3);
    slider.setMax(3);
    slider.setValue(7);
    EXPECT_EQ(slider.value(), 3.0);
    EXPECT_EQ(slider.position(), 0.0);
    EXPECT_TRUE(std::isfinite(slider.position()));
}

TEST_F(VisualSliderTest, DrawsNothing)
{
    const VisualSlider slider;
    // Without this flag the scene graph does not ask the item for a node.
    EXPECT_FALSE(slider.flags() & QQuickItem::ItemHasContents);
    EXPECT_EQ(slider.min(), 0.0);
    EXPECT_EQ(slider.max(), 1.0);
    EXPECT_EQ(slider.value(), 0.0);
}

}  // namespace
}  // namespace vq::odr::renderer::testing
