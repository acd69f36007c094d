#include "viewmodels/erp/host_parameter_values.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vq::odr::renderer {
namespace {

namespace m = models;

class HostParameters : public ::testing::Test {
protected:
    testing::qt_application app;
    ErpParameter erp;
};

struct shown_as {
    const char* name;
    m::parameter_page_parameter parameter;
    int style;
    bool bipolar;
    int steps;
    const char* text;
};

bool bipolar_of(const BaseErpValueModel& model)
{
    if (const auto* value = qobject_cast<const ValueErpValueModel*>(&model)) {
        return value->bipolar();
    }
    if (const auto* discrete = qobject_cast<const DiscreteErpValueModel*>(&model)) {
        return discrete->bipolar();
    }
    return false;
}

int steps_of(const BaseErpValueModel& model)
{
    const auto* discrete = qobject_cast<const DiscreteErpValueModel*>(&model);
    return discrete != nullptr ? discrete->numValues() : -1;
}

TEST_F(HostParameters, EachKindAndStyleGetsItsModelStepsAndText)
{
    const shown_as cases[] = {
        {"knob", m::continuous_parameter{{0.5F, "50 %"}, m::knob_parameter_style{}}, 2, false, -1, "50 %"},
        {"value", m::continuous_parameter{{0.5F, "50 %"}, m::value_parameter_style{}}, 1, false, -1, "50 %"},
        {"bipolar knob", m::continuous_bipolar_parameter{{0.5F, "C"}, m::knob_parameter_style{}}, 2, true, -1, "C"},
        {"toggle", m::toggle_parameter{{true, {}}, m::value_parameter_style{}}, 3, false, 2, "On"},
        {"power", m::toggle_parameter{{true, {}}, m::power_parameter_style{}}, 6, false, -1, "On"},
        {"tempo sync", m::toggle_parameter{{false, {}}, m::tempo_sync_parameter_style{}}, 7, false, -1, "Off"},
        {"discrete", m::discrete_parameter{{3, {}}, m::value_parameter_style{}, {}}, 3, false, 0, "3"},
        {"discrete steps", m::discrete_parameter{{3, "Hall"}, m::value_parameter_style{}, {8}}, 3, false, 8, "Hall"},
        {"menu", m::discrete_parameter{{1, {}}, m::menu_parameter_style{{"Lo", "Hi"}}, {5}}, 8, false, 2, "Hi"},
        {"bipolar step", m::discrete_bipolar_parameter{{3, {}}, m::value_parameter_style{}, {7}}, 3, true, 7, "0"},
        {"bipolar low", m::discrete_bipolar_parameter{{0, {}}, m::value_parameter_style{}, {5}}, 3, true, 5, "-2"},
        {"bipolar high", m::discrete_bipolar_parameter{{4, {}}, m::value_parameter_style{}, {5}}, 3, true, 5, "2"},
    };
    for (const auto& c : cases) {
        ErpParameter slot;
        applyHostParameter(slot, c.parameter);
        ASSERT_NE(slot.value(), nullptr) << c.name;
        EXPECT_EQ(slot.value()->parameterStyle(), c.style) << c.name;
        EXPECT_EQ(bipolar_of(*slot.value()), c.bipolar) << c.name;
        EXPECT_EQ(steps_of(*slot.value()), c.steps) << c.name;
        EXPECT_EQ(slot.value()->valueString(), c.text) << c.name;
    }
}

TEST_F(HostParameters, TheModelStaysWhileItsStyleStaysAndIsReplacedWhenItChanges)
{
    applyHostParameter(erp, m::discrete_parameter{{1, {}}, m::menu_parameter_style{{"Lo", "Hi"}}, {}});
    QPointer<BaseErpValueModel> menu = erp.value();
    applyHostParameter(erp, m::discrete_parameter{{0, {}}, m::menu_parameter_style{{"Lo", "Hi"}}, {}});
    EXPECT_EQ(erp.value(), menu.data());
    EXPECT_EQ(erp.value()->valueString(), "Lo");

    applyHostParameter(erp, m::discrete_parameter{{0, {}}, m::value_parameter_style{}, {4}});
    EXPECT_NE(erp.value(), menu.data());
    EXPECT_EQ(erp.value()->parameterStyle(), BaseErpValueModel::Discrete);
    testing::qt_application::run_deferred_deletes();
    EXPECT_TRUE(menu.isNull());
}

TEST_F(HostParameters, AToggleUpdateMovesTheSwitchButNotThePowerText)
{
    applyHostParameter(erp, m::toggle_parameter{{false, {}}, m::power_parameter_style{}});
    auto* power = qobject_cast<ToggleErpValueModel*>(erp.value());
    ASSERT_NE(power, nullptr);
    applyHostValue(*power, m::toggle_parameter_value{true, "Loud"});
    EXPECT_TRUE(power->on());
    EXPECT_EQ(power->valueString(), "On");

    ErpParameter stepped;
    applyHostParameter(stepped, m::toggle_parameter{{false, {}}, m::value_parameter_style{}});
    applyHostValue(*stepped.value(), m::toggle_parameter_value{true, {}});
    EXPECT_EQ(stepped.value()->valueString(), "On");
}

TEST_F(HostParameters, AValueOfAnotherKindChangesNothing)
{
    applyHostParameter(erp, m::continuous_parameter{{0.25F, "25"}, m::knob_parameter_style{}});
    applyHostValue(*erp.value(), m::toggle_parameter_value{true, {}});
    EXPECT_EQ(qobject_cast<ValueErpValueModel*>(erp.value())->value(), 0.25F);
    EXPECT_EQ(erp.value()->valueString(), "25");
}

}  // namespace
}  // namespace vq::odr::renderer
