/*
 * Checks the device record on a simulated K32 without version files, so both version entries show
 * the placeholder.
 */
#include "board/info/device_info.hpp"

#include "base/os/testing/board_test.hpp"
#include "board/model/gpio_lines_stand_in.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Every test of this program runs on a K32 without version files.
class DeviceInfo : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        ::setenv("TMK3_OVERRIDE_USB_PID", "2410", 1);
    }
    // The variable belongs to the whole process and would otherwise reach later tests.
    void TearDown() override { ::unsetenv("TMK3_OVERRIDE_USB_PID"); }

    testing::gpio_lines_stand_in gpio;
};

TEST_F(DeviceInfo, DescribesTheK32WithPlaceholderVersions)
{
    // ElementsAre also checks the order, so the pairs are listed alphabetically by key, as the map
    // keeps them.
    EXPECT_THAT(device_info("vq-tarn", "1.4.2"),
                ElementsAre(Pair("app_name", "vq-tarn"), Pair("firmware_version", "6.6.6"),
                            Pair("hw_model", "Tamsor K32"), Pair("os_version", "6.6.6"),
                            Pair("renderer_version", "1.4.2")));
}

TEST_F(DeviceInfo, AlwaysHasFiveEntries)
{
    const auto info = device_info("", "");
    EXPECT_EQ(info.size(), 5U);
    // Empty arguments stay empty; the placeholder is only for the two versions looked up on the
    // device.
    EXPECT_EQ(info.at("app_name"), "");
    EXPECT_EQ(info.at("renderer_version"), "");
}

}  // namespace
}  // namespace vq::stm32mp1
