#include "board/updates/firmware_updates.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/model/gpio_lines_stand_in.hpp"
#include "board/model/hardware_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FirmwareUpdates : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        board().write_board_file(lumeros_version_file, "3.2.0\nrelease\n");
        std::filesystem::create_directories(os::board_path("/vq"));
    }

    bool record_exists(const char* record) { return std::filesystem::exists(os::board_path(record)); }

    testing::gpio_lines_stand_in gpio;  // no chip: the board is a K61
    vq::testing::log_capture log;
};

TEST_F(FirmwareUpdates, FlashesEveryMk3CoprocessorEvenAfterAFailure)
{
    board().script_exit_codes("openocd", {1, 0, 0});
    update_coprocessors(product_id_k88);

    EXPECT_THAT(board().fake_program_calls(),
                ElementsAre("openocd -f board/vq-cy8c4124.cfg", "openocd -f board/vq-samd20.cfg",
                            "openocd -f board/vq-stm32g0.cfg"));
    EXPECT_THAT(log.lines(), ElementsAre("critical: coprocessor update failed: board/vq-cy8c4124.cfg",
                                         "info: coprocessor update successful: board/vq-samd20.cfg",
                                         "info: coprocessor update successful: board/vq-stm32g0.cfg"));
    EXPECT_FALSE(record_exists(coprocessor_version_record));
}

TEST_F(FirmwareUpdates, LogsOneLinePerFailedBoard)
{
    board().script_exit_codes("openocd", {0, 3, 1});
    update_coprocessors(product_id_k49);
    EXPECT_THAT(log.lines(), ElementsAre("info: coprocessor update successful: board/vq-cy8c4124.cfg",
                                         "critical: coprocessor update failed: board/vq-samd20.cfg",
                                         "critical: coprocessor update failed: board/vq-stm32g0.cfg"));
    EXPECT_FALSE(record_exists(coprocessor_version_record));
}

TEST_F(FirmwareUpdates, K32FlashesOnlyItsOwnCoprocessor)
{
    update_coprocessors(product_id_k32);
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("openocd -f board/vq-gd32.cfg"));
    EXPECT_EQ(file_text(os::board_path(coprocessor_version_record)), "3.2.0\nrelease\n");
}

TEST_F(FirmwareUpdates, SuccessfulFlashRecordsTheLumerosVersionExactly)
{
    board().write_board_file(coprocessor_version_record, "3.1.0\n");
    update_coprocessors(product_id_k61);
    EXPECT_EQ(file_text(os::board_path(coprocessor_version_record)), "3.2.0\nrelease\n");
    EXPECT_EQ(check_firmware_versions().coprocessor, false);
}

TEST_F(FirmwareUpdates, FailedBootImageInstallKeepsTheRecord)
{
    board().write_board_file(boot_image_version_record, "3.1.0\n");
    board().script_exit_codes("vq-update-fip", {2});
    update_boot_image();
    EXPECT_THAT(log.lines(), ElementsAre("critical: fip update failed: 2"));
    EXPECT_EQ(file_text(os::board_path(boot_image_version_record)), "3.1.0\n");
}

TEST_F(FirmwareUpdates, BootImageInstallWithoutLumerosVersionLogsTheCopyFailure)
{
    std::filesystem::remove(os::board_path(lumeros_version_file));
    update_boot_image();
    EXPECT_THAT(log.lines(), ElementsAre("critical: fip update: version file copy failed No such file or directory"));
    EXPECT_FALSE(record_exists(boot_image_version_record));
}

TEST_F(FirmwareUpdates, RunsTheBootImageInstallFirst)
{
    run_firmware_updates(firmware_update_flags{true, true});
    const auto calls = board().fake_program_calls();
    ASSERT_EQ(calls.size(), 4U);
    EXPECT_EQ(calls.front(), "vq-update-fip");
    EXPECT_EQ(calls[1].rfind("openocd -f ", 0), 0U);
    EXPECT_EQ(file_text(os::board_path(boot_image_version_record)), "3.2.0\nrelease\n");
}

TEST_F(FirmwareUpdates, RunsOnlyWhatTheFlagsAsk)
{
    run_firmware_updates(firmware_update_flags{false, true});
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("vq-update-fip"));
    board().reset();
    run_firmware_updates(firmware_update_flags{});
    EXPECT_TRUE(board().fake_program_calls().empty());
}

TEST_F(FirmwareUpdates, ProgramsRunByTheirPathsBelowTheBoardRoot)
{
    run_firmware_updates(firmware_update_flags{true, true});
    const auto runs = board().calls().calls("run");
    ASSERT_EQ(runs.size(), 4U);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{os::board_path("/usr/bin/vq-update-fip")});
    EXPECT_EQ(runs[1].arguments,
              (std::vector<std::string>{os::board_path("/usr/bin/openocd"), "-f", "board/vq-cy8c4124.cfg"}));
}

TEST_F(FirmwareUpdates, AnInstallerKilledByASignalLogsTheSignal)
{
    board().script_answers("vq-update-fip", {"signal 9"});
    update_boot_image();
    EXPECT_THAT(log.lines(), ElementsAre("critical: fip update failed: 9"));
    EXPECT_FALSE(record_exists(boot_image_version_record));
}

TEST_F(FirmwareUpdates, AProgramThatOutlivesItsTimeLimitCountsAsFailed)
{
    board().calls().on_run = [](const std::vector<std::string>&, std::chrono::milliseconds) {
        os::process_result killed;
        killed.timed_out = true;
        return killed;
    };
    update_boot_image();
    update_coprocessors(product_id_k32);
    EXPECT_THAT(log.lines(), ElementsAre("critical: `/usr/bin/vq-update-fip` did not finish within 600 s",
                                         "critical: fip update failed: -1",
                                         "critical: `/usr/bin/openocd -f board/vq-gd32.cfg` did not finish within 300 s",
                                         "critical: coprocessor update failed: board/vq-gd32.cfg"));
    EXPECT_FALSE(record_exists(boot_image_version_record));
    EXPECT_FALSE(record_exists(coprocessor_version_record));
}

}  // namespace
}  // namespace vq::stm32mp1
