#include "app/startup/firmware_startup.hpp"

#include "app/startup/housekeeping.hpp"
#include "app/testing/board_files.hpp"
#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/bootenv/uboot_env_stand_in.hpp"
#include "board/model/gpio_lines_stand_in.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

class FirmwareStartup : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        board().write_board_file("/sys/class/remoteproc/remoteproc0/state", "offline");
        model_lines.script_chip("gpiochip5", {1, 0, 0});
    }

    vq::testing::log_capture log;
    vq::stm32mp1::testing::gpio_lines_stand_in model_lines;
};

TEST_F(FirmwareStartup, TheNormalPathStartsTheCoprocessorAndDeliversTheFactoryBlock)
{
    std::string block(512, '\0');
    block[0] = 'P';
    block[511] = 'Z';
    board().write_board_file("/dev/disk/by-partlabel/factory", block);

    auto startup = chooseStartPath({});
    ASSERT_EQ(startup.index(), 0U);
    const auto data = std::get<0>(startup).get();
    EXPECT_EQ(data[0], std::byte{'P'});
    EXPECT_EQ(data[511], std::byte{'Z'});
    EXPECT_EQ(testing::read_board_file("/sys/class/remoteproc/remoteproc0/state").substr(0, 5), "start");
    EXPECT_FALSE(log.contains("Cannot load factory settings"));
}

TEST_F(FirmwareStartup, AMissingOrShortPartitionGivesZerosAndOnlyAMissingOneWarns)
{
    auto missing = startFirmwareAndLoadFactorySettingsData().get();
    EXPECT_EQ(missing, vq::stm32mp1::factory_data{});
    EXPECT_TRUE(log.contains("warning: Cannot load factory settings. Falling back to empty block"));

    log.clear();
    board().write_board_file("/dev/disk/by-partlabel/factory", std::string(100, 'x'));
    const auto shorter = startFirmwareAndLoadFactorySettingsData().get();
    EXPECT_EQ(shorter[99], std::byte{'x'});
    EXPECT_EQ(shorter[100], std::byte{0});
    EXPECT_FALSE(log.contains("Cannot load factory settings"));
}

TEST_F(FirmwareStartup, TheUpdatePathRunsTheFlaggedUpdateAndEndsWhenItIsRecorded)
{
    board().write_board_file("/.lumeros-version", "1.3.0\n");
    board().write_board_file("/vq/coprocessor-firmware-version", "1.3.0\n");

    auto startup = chooseStartPath(vq::stm32mp1::check_firmware_versions());
    ASSERT_EQ(startup.index(), 1U);
    auto& done = std::get<1>(startup);
    ASSERT_EQ(done.wait_for(10s), std::future_status::ready);
    EXPECT_NO_THROW(done.get());
    EXPECT_THAT(board().fake_program_calls(), Contains("vq-update-fip"));
    EXPECT_EQ(testing::read_board_file("/vq/fip-version"), "1.3.0\n");
    EXPECT_EQ(testing::read_board_file("/sys/class/remoteproc/remoteproc0/state"), "offline");
}

TEST_F(FirmwareStartup, AnUpdateThatFailsEndsWithAnError)
{
    board().write_board_file("/.lumeros-version", "1.3.0\n");
    board().script_exit_codes("vq-update-fip", {1});
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();

    runFirmwareUpdates({false, true}, done);

    try {
        future.get();
        FAIL() << "the failed update was reported as a success";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("boot image: true"));
    }
    EXPECT_FALSE(std::filesystem::exists(os::board_path("/vq/fip-version")));
}

// A Qt application that has come and gone (an earlier test in this process)
// leaves no thread pool behind; the start paths run on their own pool.
TEST_F(FirmwareStartup, TheStartPathsRunAfterAQtApplicationHasEnded)
{
    int argc = 1;
    char name[] = "firmware_startup_test";
    char* argv[] = {name, nullptr};
    {
        const QCoreApplication ended{argc, argv};
    }
    board().write_board_file("/dev/disk/by-partlabel/factory", std::string(512, 'P'));

    auto startup = chooseStartPath({});
    auto& block = std::get<0>(startup);
    ASSERT_EQ(block.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(block.get()[0], std::byte{'P'});
}

TEST_F(FirmwareStartup, HousekeepingResetsTheBootCounterThenSwitchesOnSwap)
{
    vq::stm32mp1::testing::uboot_env_stand_in environment;
    environment.write({{"bootcount", "2"}, {"vq_dfu_pid", "2112"}});
    runHousekeeping();
    EXPECT_THAT(environment.keys(), ElementsAre(Pair("bootcount", "0"), Pair("vq_dfu_pid", "2112")));
    EXPECT_THAT(log.lines(), IsEmpty());
    const auto swaps = board().calls().calls("swapon");
    ASSERT_EQ(swaps.size(), 1U);
    EXPECT_EQ(swaps[0].arguments[0], os::board_path("/dev/disk/by-label/swap1"));
}

}  // namespace
}  // namespace vq::odr::renderer
