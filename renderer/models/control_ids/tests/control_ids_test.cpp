#include "models/control_ids/control_ids.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using vq::symbol;
using namespace vq::odr::renderer;

TEST(ControlIds, NameTheControlsByIndexAndRefuseOthers)
{
    EXPECT_EQ(wheel_control_ids(0), symbol("Pitchbend"));
    EXPECT_EQ(wheel_control_ids(1), symbol("Modulation"));
    EXPECT_EQ(touchstrip_control_ids(0), symbol("TouchStrip"));
    EXPECT_EQ(pmx_mk3::pedal_connected_property(0), symbol("PedalSustain"));
    EXPECT_EQ(pmx_mk3::pedal_connected_property(1), symbol("PedalExpression"));
    EXPECT_EQ(pmx_mk3::pedal_connected_property(2), symbol("PedalAssign1"));
    EXPECT_EQ(pmx_mk3::pedal_connected_property(3), symbol("PedalAssign2"));

    EXPECT_THROW(wheel_control_ids(2), std::out_of_range);
    EXPECT_THROW(touchstrip_control_ids(1), std::out_of_range);
    EXPECT_THROW(pmx_mk3::pedal_connected_property(4), std::out_of_range);
}

TEST(ControlIds, ThePedalTableHoldsEachPedalsIndexAndSymbol)
{
    const char* names[]{"PedalSustain", "PedalExpression", "PedalAssign1", "PedalAssign2"};
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(pmx_mk3::pedal_table_entry(index).index, index);
        EXPECT_EQ(pmx_mk3::pedal_table_entry(index).symbol, symbol(names[index]));
    }
    EXPECT_THROW(pmx_mk3::pedal_table_entry(4), std::out_of_range);
}

}  // namespace
