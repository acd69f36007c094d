#include "board/bootenv/dfu_reboot.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/bootenv/fake_dev_mem.hpp"
#include "board/bootenv/uboot_env_stand_in.hpp"
#include "board/bootenv/uboot_environment.hpp"
#include "board/bootenv/usb_serial.hpp"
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
using ::testing::IsEmpty;
using ::testing::Pair;

// Page 0x5C00A000 plus offset 0x150: the backup registers start at 0x100 and register 20 lies 20 *
// 4 = 0x50 bytes further.
constexpr std::uint32_t forced_boot_register = 0x5C00A150;

// A K61 running Lumeros 3.1.4 with the stand-in boot-loader environment.
class DfuReboot : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        ::setenv("TMK3_OVERRIDE_USB_PID", "2110", 1);
        board().write_board_file("/.lumeros-version", "3.1.4\n");
    }
    // The variable belongs to the whole process and would otherwise reach later tests.
    void TearDown() override { ::unsetenv("TMK3_OVERRIDE_USB_PID"); }

    testing::gpio_lines_stand_in gpio;
    testing::uboot_env_stand_in environment;
    vq::testing::log_capture log;
};

TEST_F(DfuReboot, DescribesTheDfuDeviceSetsForcedBootAndReboots)
{
    environment.write({});
    // The file reaches from address 0 through this page, so it also covers the lower page
    // 0x5C005000 with the unique id.
    testing::fake_dev_mem memory(0x5C00A000);
    const chip_unique_id id{0x11223344, 0x55667788, 0x99AABBCC};
    memory.set_word(0x5C005234, id[0]);
    memory.set_word(0x5C005238, id[1]);
    memory.set_word(0x5C00523C, id[2]);

    reboot_into_dfu();

    const auto serial = usb_serial_of(id);
    // The keys come from a std::map, so they are listed in sorted order. The product id is 2110 +
    // 2, and release 3.1.4 is stored as 3.14.
    EXPECT_THAT(environment.keys(), ElementsAre(Pair("vq_device_serial_number", std::string(serial.c_str())),
                                                Pair("vq_dfu_name", "TAMSOR K61 MK3 DFU"), Pair("vq_dfu_pid", "2112"),
                                                Pair("vq_lumeros_version", "3.14")));
    EXPECT_EQ(memory.word(forced_boot_register), 3U);
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DfuReboot, WithoutDevMemTheSerialFallsBackAndTheBoardStillReboots)
{
    environment.write({});
    reboot_into_dfu();
    EXPECT_THAT(environment.keys(), Contains(Pair("vq_device_serial_number", "66666666")));
    // The failed attempts to map a page must not have created the file.
    EXPECT_FALSE(std::filesystem::exists(os::board_path("/dev/mem")));
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
}

// No environment is written here, so opening it fails. keys() gives an empty map for a missing
// file instead of throwing, and the forced-boot word shows that the later steps still ran.
TEST_F(DfuReboot, UnreadableEnvironmentWritesNothingButStillReboots)
{
    testing::fake_dev_mem memory(0x5C00A000);
    reboot_into_dfu();
    EXPECT_TRUE(log.contains("error: read_file_to_byte_array failed: cannot open "));
    EXPECT_THAT(environment.keys(), IsEmpty());
    EXPECT_EQ(memory.word(forced_boot_register), 3U);
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
}

// The second call must keep the key that the first one stored.
TEST_F(DfuReboot, SingleKeysAndTheBootCounter)
{
    environment.write({});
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
    // The K32 name has no "MK3", so the names do not all follow one pattern.
    EXPECT_EQ(dfu_product_name(product_id_k32), "TAMSOR K32 DFU");
    EXPECT_EQ(dfu_product_name(0x1234), "unknown");
}

TEST_F(DfuReboot, UnknownModelStillGetsItsKeys)
{
    environment.write({});
    // The id is passed as the DFU product id itself, with nothing added, and is stored as hex
    // digits without a prefix.
    uboot_write_environment(0x1236, "unknown");
    EXPECT_THAT(environment.keys(), Contains(Pair("vq_dfu_pid", "1236")));
    EXPECT_THAT(environment.keys(), Contains(Pair("vq_dfu_name", "unknown")));
}

TEST_F(DfuReboot, AKeyThatCannotBeSetLeavesTheOthersAndTheEnvironmentIsStillStored)
{
    environment.write({});
    uboot_write_environment(0x2112, "TAMSOR K61\nMK3 DFU");  // no line breaks in the stand-in's values
    const auto keys = environment.keys();
    // The refused key is absent altogether, not stored with a shortened value. The serial is the
    // fallback because this test has no fake memory.
    EXPECT_EQ(keys.count("vq_dfu_name"), 0U);
    EXPECT_THAT(keys, Contains(Pair("vq_device_serial_number", "66666666")));
    EXPECT_THAT(keys, Contains(Pair("vq_dfu_pid", "2112")));
    EXPECT_THAT(keys, Contains(Pair("vq_lumeros_version", "3.14")));
    EXPECT_TRUE(log.contains("error: uboot_write_environment: libuboot_set_env failed: Invalid argument"));
}

}  // namespace
}  // namespace vq::stm32mp1
