/*
 * Runs the storage preparation against a simulated board and checks which programs, system calls
 * and log lines result. Each test arranges partition images, environment variables or scripted
 * failures, calls the function under test, then compares the records. Programs and system calls
 * such as mount are kept in separate lists, so the order between them shows only where a failing
 * step stops later ones. Log lines and environment variables carry over between the cases of one
 * test, which is why loops clear them.
 */
#include "board/init/hardware_init.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <sys/mount.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace vq::stm32mp1 {
namespace {

using os::testing::recorded_call;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Environment variables belong to the whole process, so the fixture unsets these before and after
// each test. A variable that a new test sets must be added here, or it leaks into later tests.
constexpr const char* overrides[] = {"TMK3_SWAP_PARTITION_DEV", "TMK3_VQ_PARTITION_DEV", "TMK3_USER_ID",
                                     "TMK3_GROUP_ID"};

// A partition image: empty, or with an ext4 superblock magic and volume name.
std::string partition_image(bool ext4, std::string_view label = "")
{
    // The ext4 superblock starts at byte 1024. Its magic 0xEF53 lies at offset 56, low byte first
    // (1024 + 56 = 1080), and its 16-byte volume name at offset 120 (1024 + 120 = 1144).
    std::string image(4096, '\0');
    if (ext4) {
        image[1080] = '\x53';
        image[1081] = '\xEF';
        // Replaces as many bytes as the label has, so the image keeps its 4096 bytes and the rest
        // of the name stays zero.
        image.replace(1144, label.size(), label);
    }
    return image;
}

class HardwareInit : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        for (const char* variable : overrides) {
            ::unsetenv(variable);
        }
        // Without overrides, p4 is the swap partition and p5 the data partition. Neither image has
        // the ext4 magic, so both count as free to format.
        board().write_board_file("/dev/mmcblk1p4", partition_image(false));
        board().write_board_file("/dev/mmcblk1p5", partition_image(false));
    }
    void TearDown() override
    {
        for (const char* variable : overrides) {
            ::unsetenv(variable);
        }
    }

    // Programs and system calls receive the path below the board's root, so expected arguments go
    // through this. Messages written by initialize_hardware itself name the plain path, such as
    // /vq.
    static std::string path(const char* absolute) { return os::board_path(absolute); }

    vq::testing::log_capture log;
};

TEST_F(HardwareInit, PreparedBoardIsLeftAlone)
{
    // An empty file is enough here: the presence of the entry marks the board as prepared, not its
    // content.
    board().write_board_file("/dev/disk/by-label/vq", "");
    EXPECT_TRUE(initialize_hardware());
    EXPECT_TRUE(board().fake_program_calls().empty());
    EXPECT_TRUE(board().calls().calls("mount").empty());
}

TEST_F(HardwareInit, FirstStartFormatsMountsAndFillsTheDataPartition)
{
    EXPECT_TRUE(initialize_hardware());
    EXPECT_THAT(board().fake_program_calls(),
                ElementsAre("mkswap " + path("/dev/mmcblk1p4") + " -L swap1",
                            "mkfs.ext4 " + path("/dev/mmcblk1p5") + " -L vq",
                            "tar -xzf " + path("/usr/share/varquist/images/vq.tar.gz") + " -C " + path("/vq")));
    // The mount flags are recorded as decimal text; MS_SYNCHRONOUS makes writes to the data
    // partition synchronous.
    EXPECT_THAT(board().calls().calls("mount"),
                ElementsAre(recorded_call{"mount", {path("/dev/mmcblk1p5"), path("/vq"), "ext4",
                                                    std::to_string(MS_SYNCHRONOUS)}}));
    // 800 is the owner and group used when TMK3_USER_ID and TMK3_GROUP_ID are unset.
    EXPECT_THAT(board().calls().calls("chown"), ElementsAre(recorded_call{"chown", {path("/vq"), "800", "800"}}));
    // The "run" record keeps the arguments apart, while fake_program_calls joins them with blanks
    // and cannot show where one ends.
    EXPECT_EQ(board().calls().calls("run").front().arguments,
              (std::vector<std::string>{"mkswap", path("/dev/mmcblk1p4"), "-L", "swap1"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HardwareInit, DeviceAndOwnerOverridesAreUsed)
{
    ::setenv("TMK3_VQ_PARTITION_DEV", "/dev/sda2", 1);
    ::setenv("TMK3_USER_ID", "1000", 1);
    ::setenv("TMK3_GROUP_ID", "100", 1);
    // The replacement device needs an image too, because a device that cannot be read is refused.
    board().write_board_file("/dev/sda2", partition_image(false));
    EXPECT_TRUE(initialize_hardware());
    EXPECT_THAT(board().fake_program_calls(), ::testing::Contains("mkfs.ext4 " + path("/dev/sda2") + " -L vq"));
    EXPECT_EQ(board().calls().calls("mount").front().arguments.front(), path("/dev/sda2"));
    EXPECT_THAT(board().calls().calls("chown"), ElementsAre(recorded_call{"chown", {path("/vq"), "1000", "100"}}));
}

TEST_F(HardwareInit, OverridesThatAreNoDevicePathAreRefused)
{
    // "/dev/../etc/passwd" has the right prefix but climbs out of /dev, "/dev/" names no device,
    // and "-L" could pass for an option. The empty value shows that a variable set to nothing is
    // refused and does not select the default.
    for (const char* value : {"/tmp/image", "sda2", "/dev/../etc/passwd", "/dev/", "-L", ""}) {
        log.clear();
        ::setenv("TMK3_VQ_PARTITION_DEV", value, 1);
        EXPECT_FALSE(initialize_hardware()) << value;
        EXPECT_THAT(log.lines(), ElementsAre("critical: initialize_hardware: TMK3_VQ_PARTITION_DEV must name a device "
                                             "below /dev, not \"" +
                                             std::string(value) + "\""));
    }
    ::setenv("TMK3_VQ_PARTITION_DEV", "/dev/sda2", 1);
    ::setenv("TMK3_SWAP_PARTITION_DEV", "swap.img", 1);
    EXPECT_FALSE(initialize_hardware());
    // The records are not cleared in this test, so these two checks cover every call above.
    EXPECT_TRUE(board().fake_program_calls().empty());
    EXPECT_TRUE(board().calls().calls("mount").empty());
}

TEST_F(HardwareInit, ArgumentsReachTheProgramAsOneWord)
{
    ::setenv("TMK3_VQ_PARTITION_DEV", "/dev/sda2; touch hacked", 1);
    board().write_board_file("/dev/sda2; touch hacked", partition_image(false));
    EXPECT_TRUE(initialize_hardware());
    // Run 0 is mkswap, run 1 is mkfs.ext4. The blank and the semicolon stay inside one argument.
    EXPECT_EQ(board().calls().calls("run")[1].arguments,
              (std::vector<std::string>{"mkfs.ext4", path("/dev/sda2; touch hacked"), "-L", "vq"}));
    // A shell would have split the name at the semicolon and created this file in the working
    // directory.
    EXPECT_FALSE(std::filesystem::exists("hacked"));
}

TEST_F(HardwareInit, DataPartitionWithAnotherFileSystemIsNeverFormatted)
{
    // A missing label is treated like a foreign one: any ext4 file system not labelled vq may hold
    // data.
    for (const std::string label : {"", "data"}) {
        log.clear();
        board().write_board_file("/dev/mmcblk1p5", partition_image(true, label));
        EXPECT_FALSE(initialize_hardware());
        // Not even mkswap has run, so the data partition is examined before anything is formatted.
        EXPECT_TRUE(board().fake_program_calls().empty());
        EXPECT_THAT(log.lines(),
                    ElementsAre("critical: initialize_hardware: /dev/disk/by-label/vq is missing and /dev/mmcblk1p5 "
                                "holds a file system labelled \"" + label + "\"; it is not formatted"));
    }
}

TEST_F(HardwareInit, PreparedDataPartitionWithoutItsLabelLinkIsFoundByItsLabel)
{
    ::setenv("TMK3_VQ_PARTITION_DEV", "/dev/sda2", 1);
    board().write_board_file("/dev/sda2", partition_image(true, "vq"));
    // The label on the partition itself is accepted as proof of preparation. The result is true
    // with a warning, and nothing is formatted or mounted.
    EXPECT_TRUE(initialize_hardware());
    EXPECT_TRUE(board().fake_program_calls().empty());
    EXPECT_TRUE(board().calls().calls("mount").empty());
    EXPECT_THAT(log.lines(), ElementsAre("warning: initialize_hardware: /dev/disk/by-label/vq is missing, but /dev/sda2 "
                                         "holds the file system labelled vq"));
}

TEST_F(HardwareInit, UnreadableDataPartitionIsNotFormatted)
{
    // A partition that cannot be read must not be mistaken for an empty one, which would be
    // formatted.
    std::filesystem::remove(path("/dev/mmcblk1p5"));
    EXPECT_FALSE(initialize_hardware());
    EXPECT_TRUE(board().fake_program_calls().empty());
    EXPECT_THAT(log.lines(),
                ElementsAre("critical: initialize_hardware: cannot read /dev/mmcblk1p5: No such file or directory"));
}

TEST_F(HardwareInit, FailuresAreCriticalAndStopThePreparation)
{
    struct failure {
        std::function<void(os::testing::board_environment&)> arrange;
        std::string message;
        // 2 means mkswap and mkfs.ext4 were run, 3 means tar was run as well. The failing program
        // counts too.
        size_t programs_run;
    };
    // The owner ids are parsed only after formatting, hence 2 programs for both bad values. "abc"
    // is no number and 99999999999 exceeds the int maximum of 2147483647; in both cases the logged
    // text is just the exception's "stoi".
    const std::vector<failure> failures{
        {[](os::testing::board_environment& board) { board.script_exit_codes("mkfs.ext4", {2}); },
         "critical: `mkfs.ext4 " + path("/dev/mmcblk1p5") + " -L vq` returned 2", 2},
        {[](os::testing::board_environment& board) { board.calls().fail("mount", EBUSY); },
         "critical: could not mount /dev/mmcblk1p5 to /vq", 2},
        {[](os::testing::board_environment&) { ::setenv("TMK3_USER_ID", "abc", 1); }, "critical: stoi", 2},
        {[](os::testing::board_environment&) { ::setenv("TMK3_GROUP_ID", "99999999999", 1); }, "critical: stoi", 2},
        {[](os::testing::board_environment& board) { board.calls().fail("chown", EPERM); },
         "critical: could not change /vq ownership to 800:800", 2},
        {[](os::testing::board_environment& board) { board.script_exit_codes("tar", {1}); },
         "critical: `tar -xzf " + path("/usr/share/varquist/images/vq.tar.gz") + " -C " + path("/vq") + "` returned 1",
         3},
    };
    for (const auto& f : failures) {
        // Each case needs fresh records for its exact program count. SetUp also unsets the
        // variables; otherwise the "abc" of the third case would still be there in the fourth.
        SetUp();
        f.arrange(board());
        EXPECT_FALSE(initialize_hardware()) << f.message;
        EXPECT_THAT(log.lines(), ElementsAre(f.message));
        EXPECT_EQ(board().fake_program_calls().size(), f.programs_run) << f.message;
        log.clear();
    }
}

TEST_F(HardwareInit, OtherStatErrorsAreCritical)
{
    // With a plain file in place of the folder, stat gives ENOTDIR. Only a missing entry (ENOENT)
    // may be taken for a first start.
    board().write_board_file("/dev/disk/by-label", "not a folder");
    EXPECT_FALSE(initialize_hardware());
    EXPECT_THAT(log.lines(), ElementsAre("critical: stat failed: Not a directory"));
}

TEST_F(HardwareInit, FailedPreparationIsReportedOnce)
{
    board().write_board_file("/dev/mmcblk1p5", partition_image(true));
    EXPECT_FALSE(prepare_board());
    // The specific reason is logged before this summary, and kill_splash_screen may log as well,
    // so only the last line is compared.
    EXPECT_EQ(log.lines().back(), "critical: hardware initialization failed");
    log.clear();
    board().write_board_file("/dev/disk/by-label/vq", "");
    EXPECT_TRUE(prepare_board());
    EXPECT_FALSE(log.contains("hardware initialization failed"));
}

TEST_F(HardwareInit, RunCommandReportsTheExitCode)
{
    board().script_exit_codes("tar", {2});
    try {
        // The blank inside the file name is not quoted in the message, so the text cannot be split
        // back into arguments.
        run_command({"tar", "-xzf", "a b.tar.gz"});
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "`tar -xzf a b.tar.gz` returned 2");
    }
    // The single scripted code was used up by the first call; this run of tar exits with 0.
    EXPECT_NO_THROW(run_command({"tar", "--version"}));
    // Stands for a program that cannot be started, which is reported by the same exception type.
    board().calls().fail("run", ENOENT);
    EXPECT_THROW(run_command({"tar"}), std::runtime_error);
}

TEST_F(HardwareInit, ACommandThatOutlivesItsTimeLimitIsStopped)
{
    board().script_answers("mkfs.ext4", {"sleep 30"});
    const auto start = std::chrono::steady_clock::now();
    try {
        run_command({"mkfs.ext4", "/dev/sda2"}, std::chrono::milliseconds(200));
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "`mkfs.ext4 /dev/sda2` did not finish within 0.2 s");
    }
    // The fake command would take 30 s. A bound of 10 s proves it was not waited for, yet leaves a
    // slow machine ample room beyond the 0.2 s limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace vq::stm32mp1
