#include "app/startup/device_info.hpp"

#include "base/os/testing/board_test.hpp"
#include "board/model/gpio_lines_stand_in.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vq::odr::renderer {
namespace {

struct serial_case {
    std::string serial;  // at byte 288 of the factory block
    const char* shown;
};

class DeviceInfo : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        model_lines.script_chip("gpiochip5", {1, 0, 0});  // a K61
    }

    vq::stm32mp1::testing::gpio_lines_stand_in model_lines;
};

TEST_F(DeviceInfo, ShowsVersionsModelAndTheSerialInGroupsOfFive)
{
    const serial_case cases[] = {
        {"ABCDE12345FGHIJ67890KLMNO", "ABCDE-12345-FGHIJ-67890-KLMNO"},
        {"ABCDE12345FGHIJ67890KLMN", "66666-66666-66666-66666-66666"},  // 24 characters, then a zero byte
        {"", "66666-66666-66666-66666-66666"},
    };
    for (const auto& entry : cases) {
        std::string block(512, '\0');
        block.replace(288, entry.serial.size(), entry.serial);
        board().write_board_file("/dev/disk/by-partlabel/factory", block);

        const auto model = makeDeviceInfoModel();

        EXPECT_EQ(model->hardwareSerial().toStdString(), entry.shown);
        EXPECT_EQ(model->softwareVersion(), "v2.0.7");
        EXPECT_EQ(model->osVersion(), "???");
        EXPECT_EQ(model->firmwareVersion(), "???");
        EXPECT_EQ(model->hardwareModel(), "Tamsor K61 MK3");
    }
}

}  // namespace
}  // namespace vq::odr::renderer
