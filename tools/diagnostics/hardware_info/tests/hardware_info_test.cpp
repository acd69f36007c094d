#include "diagnostics/hardware_info/hardware_info.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/model/gpio_lines_stand_in.hpp"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// The program runs through its entry, as main calls it, against the board
// stand-in.
namespace vq::diagnostics {
namespace {

const std::string serial = "AB123CD456EF789GH012IJ345";

// The first 512 bytes of a factory partition with `text` at the serial's place.
std::string factory_block(const std::string& text)
{
    std::string block(1024, '\x5A');
    block.replace(288, 25, std::string(25, '\0'));
    block.replace(288, text.size(), text);
    return block;
}

struct board_case {
    const char* name;
    std::vector<int> gpio_lines;  // lines 0, 1, 2 of gpiochip5; none: no chip
    const char* override_pid;     // TMK3_OVERRIDE_USB_PID, or nullptr
    const char* log_level;        // SPDLOG_LEVEL, or nullptr
    const char* factory;          // the partition's contents, or nullptr: no partition
    int status;
    std::vector<std::string> printed;  // the info lines
    std::string error;                 // an error line that must be logged
};

void PrintTo(const board_case& c, std::ostream* out)
{
    *out << c.name;
}

class HardwareInfoProgram : public os::testing::board_test, public ::testing::WithParamInterface<board_case> {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        spdlog::set_level(spdlog::level::info);  // the logger's level when SPDLOG_LEVEL is not set
    }
    void TearDown() override
    {
        ::unsetenv("TMK3_OVERRIDE_USB_PID");
        ::unsetenv("SPDLOG_LEVEL");
    }

    vq::testing::log_capture log;
    stm32mp1::testing::gpio_lines_stand_in gpio;
};

TEST_P(HardwareInfoProgram, PrintsTheHardwareVersionAndTheSerial)
{
    const board_case& c = GetParam();
    if (!c.gpio_lines.empty()) {
        gpio.script_chip("gpiochip5", c.gpio_lines);
    }
    if (c.override_pid != nullptr) {
        ::setenv("TMK3_OVERRIDE_USB_PID", c.override_pid, 1);
    }
    if (c.log_level != nullptr) {
        ::setenv("SPDLOG_LEVEL", c.log_level, 1);
    }
    if (c.factory != nullptr) {
        board().write_board_file("/dev/disk/by-partlabel/factory", c.factory);
    }

    EXPECT_EQ(run_hardware_info(), c.status);
    std::vector<std::string> printed;
    for (const auto& line : log.lines()) {
        if (line.starts_with("info: ")) {
            printed.push_back(line);
        }
    }
    EXPECT_EQ(printed, c.printed);
    if (!c.error.empty()) {
        EXPECT_TRUE(log.contains(c.error)) << c.error;
    }
}

const std::string with_serial = factory_block(serial);
const std::string short_serial = factory_block(serial.substr(0, 24));
const std::string serial_line = "info: PRDS Serial: AB123-CD456-EF789-GH012-IJ345";

INSTANTIATE_TEST_SUITE_P(
    Boards, HardwareInfoProgram,
    ::testing::Values(
        board_case{"K88", {0, 1, 0}, nullptr, nullptr, with_serial.c_str(), 0,
                   {"info: Hardware Version: 2120", serial_line}, ""},
        board_case{"K32", {1, 1, 0}, nullptr, nullptr, with_serial.c_str(), 0,
                   {"info: Hardware Version: 2410", serial_line}, ""},
        board_case{"OverrideWinsOverTheLines", {0, 0, 0}, "2120", nullptr, with_serial.c_str(), 0,
                   {"info: Hardware Version: 2120", serial_line}, ""},
        board_case{"WarnLevelPrintsNothing", {1, 0, 0}, nullptr, "warn", with_serial.c_str(), 0, {}, ""},
        board_case{"SerialOfTwentyFourCharactersIsLeftOut", {1, 0, 0}, nullptr, nullptr, short_serial.c_str(), 0,
                   {"info: Hardware Version: 2110"}, "error: prds cannot be extracted properly (expected 25 chars)"},
        board_case{"NoFactoryPartitionFails", {0, 0, 0}, nullptr, nullptr, nullptr, 1,
                   {"info: Hardware Version: 2100"}, "error: cannot read the factory partition"},
        board_case{"EmptyFactoryPartitionFails", {0, 0, 0}, nullptr, nullptr, "", 1,
                   {"info: Hardware Version: 2100"}, "error: loadFirmware: read failed"},
        board_case{"NoGpioChipFailsWithoutGuessingTheModel", {}, nullptr, nullptr, with_serial.c_str(), 1,
                   {serial_line}, "error: cannot tell the hardware version"},
        board_case{"LinesOfNoModelFail", {0, 0, 1}, nullptr, nullptr, with_serial.c_str(), 1, {serial_line},
                   "error: infer_hardware_version failed (gpiochip5 gives [1, 0, 0])"}),
    [](const auto& info) { return std::string(info.param.name); });

class HardwareInfoOptions : public os::testing::board_test {};

TEST_F(HardwareInfoOptions, HelpAndVersionAnswerWithoutProbingTheBoard)
{
    vq::testing::log_capture log;
    for (const char* option : {"--help", "-h", "--version"}) {
        std::ostringstream out;
        const std::vector<const char*> arguments{"vq-pmx-mk3-hardware-info", option};
        EXPECT_EQ(run_hardware_info(arguments, out), 0) << option;
        const std::string expected = option == std::string("--version") ? "vq-pmx-mk3-hardware-info " : "Usage: ";
        EXPECT_EQ(out.str().rfind(expected, 0), 0U) << out.str();
    }
    // No GPIO chip and no factory partition were asked for.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace vq::diagnostics
