#include "device/leds/led_hardware_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

class counting_sender final : public vq::stm32mp1::pmx_mk3::hid_report_sender {
public:
    void sendHIDReport(const std::vector<std::uint8_t>& report) override { ids.push_back(report.at(0)); }
    std::vector<std::uint8_t> ids;
};

class LedHardwareController : public ::testing::Test {
protected:
    std::shared_ptr<counting_sender> sender = std::make_shared<counting_sender>();
    std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds =
        std::make_shared<vq::stm32mp1::pmx_mk3::led_interface>(sender, true, 49);
    led_hardware_controller controller{leds};
};

TEST_F(LedHardwareController, SetsTheListedLedsAndSendsOnce)
{
    const std::vector<led_entry> list{{1, 5}, {60, 6}, {80, 7}};
    controller.update_leds(list);
    EXPECT_EQ(leds->state()[1], 5);
    EXPECT_EQ(leds->state()[60], 6);
    EXPECT_EQ(leds->state()[80], 7);
    EXPECT_EQ(sender->ids, (std::vector<std::uint8_t>{0x80, 0x81, 0x82}));
}

TEST_F(LedHardwareController, ANewModeRecoloursTheLitGroupLedsOnly)
{
    const std::vector<led_entry> list{{26, 3}, {30, 11 * 4 + 2}, {41, 4}, {42, 9}};
    controller.update_leds(list);
    controller.set_mode(13);
    EXPECT_EQ(leds->state()[26], 3);            // below 4: not lit in a colour
    EXPECT_EQ(leds->state()[30], 13 * 4 + 2);  // brightness kept
    EXPECT_EQ(leds->state()[41], 13 * 4);
    EXPECT_EQ(leds->state()[42], 9);  // not a group LED
}

TEST_F(LedHardwareController, KeyLightsOffKeepTheKeyValuesForLater)
{
    controller.set_key_lights_enabled(false);
    controller.update_leds(std::vector<led_entry>{{76, 0x2D}, {124, 0x21}});
    EXPECT_EQ(leds->state()[76], 0);
    EXPECT_EQ(leds->state()[124], 0);
    controller.set_key_lights_enabled(true);
    EXPECT_EQ(leds->state()[76], 0x2D);
    EXPECT_EQ(leds->state()[124], 0x21);
    EXPECT_EQ(leds->state()[77], 0);              // every key of the model is set
    EXPECT_EQ(leds->state()[125], 0x7C);          // beyond the 49 keys
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
