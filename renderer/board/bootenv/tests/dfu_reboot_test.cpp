#include "board/bootenv/dfu_reboot.hpp"

#include "base/os/testing/board_environment.hpp"
#include "base/testing/log_capture.hpp"
#include "board/bootenv/fake_dev_mem.hpp"
#include "board/bootenv/uboot_environment.hpp"
#include "board/bootenv/usb_serial.hpp"
#include "board/bootenv/tests/uboot_env_file.hpp"
#include "board/model/gpio_lines_stand_in.hpp"
#include "board/model/hardware_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vq::stm32mp1 {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr std::uint32_t forced_boot_register = 0x5C00A150;

// A K61 running Lumeros 3.1.4 with a file-backed boot-loader environment.
class DfuReboot : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        ::setenv("TMK3_OVERRIDE_USB_PID", "2110", 1);
        board().write_board_file("/.lumeros-version", "3.1.4\n");
    }
    void TearDown() override { ::unsetenv("TMK3_OVERRIDE_USB_PID"); }

    testing::gpio_lines_stand_in gpio;
    vq::testing::log_capture log;
};

TEST_F(DfuReboot, DescribesTheDfuDeviceSetsForcedBootAndReboots)
{
    testing::uboot_env_file environment(board());
    testing::fake_dev_mem memory(0x5C00A000);
    const chip_unique_id id{0x11223344, 0x55667788, 0x99AABBCC};
    memory.set_word(0x5C005234, id[0]);
    memory.set_word(0x5C005238, id[1]);
    memory.set_word(0x5C00523C, id[2]);

    reboot_into_dfu();

    const auto serial = usb_serial_of(id);
    EXPECT_THAT(environment.keys(), ElementsAre(Pair("vq_device_serial_number", std::string(serial.c_str())),
                                                Pair("vq_dfu_name", "TAMSOR K61 MK3 DFU"), Pair("vq_dfu_pid", "2112"),
                                                Pair("vq_lumeros_version", "3.14")));
    EXPECT_EQ(memory.word(forced_boot_register), 3U);
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DfuReboot, WithoutDevMemTheSerialFallsBackAndTheBoardStillReboots)
{
    testing::uboot_env_file environment(board());
    reboot_into_dfu();
    EXPECT_THAT(environment.keys(), Contains(Pair("vq_device_serial_number", "66666666")));
    EXPECT_FALSE(std::filesystem::exists(os::board_path("/dev/mem")));
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
}

TEST_F(DfuReboot, UnreadableEnvironmentWritesNothingButStillReboots)
{
    testing::fake_dev_mem memory(0x5C00A000);
    reboot_into_dfu();
    EXPECT_TRUE(log.contains("error: libuboot_read_config failed: "));
    EXPECT_EQ(memory.word(forced_boot_register), 3U);
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
}

TEST_F(DfuReboot, EnvironmentWithBadChecksumIsNotOpened)
{
    board().write_board_file("/etc/fw_env.config", os::board_path("/boot/uboot.env") + " 0x0000 0x4000\n");
    board().write_board_file("/boot/uboot.env", std::string(0x4000, '\0'));
    uboot_set_environment_key("field_flash_layout", "0");
    EXPECT_THAT(log.lines(), ElementsAre("info: libuboot_open failed: No data available"));

    // The failed open must not leave the environment locked for later calls.
    testing::uboot_env_file environment(board());
    uboot_set_environment_key("field_flash_layout", "0");
    EXPECT_THAT(environment.keys(), ElementsAre(Pair("field_flash_layout", "0")));
}

TEST_F(DfuReboot, SingleKeysAndTheBootCounter)
{
    testing::uboot_env_file environment(board());
    uboot_set_environment_key("field_flash_layout", "0");
    uboot_reset_boot_counter();
    EXPECT_THAT(environment.keys(), ElementsAre(Pair("bootcount", "0"), Pair("field_flash_layout", "0")));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DfuReboot, DfuNamesOfTheModels)
{
    EXPECT_EQ(dfu_product_name(product_id_k49), "TAMSOR K49 MK3 DFU");
    EXPECT_EQ(dfu_product_name(product_id_k61), "TAMSOR K61 MK3 DFU");
    EXPECT_EQ(dfu_product_name(product_id_k88), "TAMSOR K88 MK3 DFU");
    EXPECT_EQ(dfu_product_name(product_id_k32), "TAMSOR K32 DFU");
    EXPECT_EQ(dfu_product_name(0x1234), "unknown");
}

TEST_F(DfuReboot, UnknownModelStillGetsItsKeys)
{
    testing::uboot_env_file environment(board());
    uboot_write_environment(0x1236, "unknown");
    EXPECT_THAT(environment.keys(), Contains(Pair("vq_dfu_pid", "1236")));
    EXPECT_THAT(environment.keys(), Contains(Pair("vq_dfu_name", "unknown")));
}

}  // namespace
}  // namespace vq::stm32mp1
