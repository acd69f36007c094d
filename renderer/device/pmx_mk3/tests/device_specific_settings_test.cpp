/*
 * Pins the mapping between four pedal indices and their symbols, in both directions, and the
 * default settings.
 */
#include "device/pmx_mk3/device_specific_settings.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

TEST(DeviceSpecificSettings, NamesTheFourPedalsBothWaysAndGivesTheDefaults)
{
    const DeviceSpecificSettings device;
    EXPECT_EQ(device.pedal_count(), 4);
    EXPECT_EQ(device.pedal_symbol(1), vq::symbol("PedalExpression"));
    // 259 names the same pedal as 3, its remainder by 256.
    EXPECT_EQ(device.pedal_symbol(256 + 3), vq::symbol("PedalAssign2"));
    EXPECT_EQ(device.pedal_index(vq::symbol("PedalAssign2")), 3);
    EXPECT_EQ(device.pedal_index(vq::symbol("PedalSustain")), 0);
    // A symbol that is no pedal gives no index.
    EXPECT_EQ(device.pedal_index(vq::symbol("TouchStrip")), std::nullopt);
    EXPECT_EQ(device.default_settings(), odr::pmx::settings::make_default_settings_model_data());
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
