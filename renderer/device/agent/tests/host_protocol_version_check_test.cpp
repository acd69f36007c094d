/*
 * Gives host versions to check_host_protocol_version and compares the notice that comes back, with
 * the device at 2.4.0 as the logged lines show. The first tests cover the comparison and the
 * fields of a notice. The others put something at the override file's path and check that its
 * first word stands in for the device's version, or is logged and dropped when it is no version.
 * Several check the log beside the notice, because a dropped override gives the same notice as
 * none.
 */
#include "device/agent/host_protocol_version_check.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/board_root.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The check of the agent's protocol version: which notice, if any, a host
// version gives against the device's, and the developer's override file.
namespace vq::odr::renderer::pmx_mk3 {
namespace {

// Joins the board fixture, through which the override files are written, with a log capture, since
// a rejected override shows only in the log.
class HostProtocolVersionCheck : public os::testing::board_test {
protected:
    // The title of the notice, or "" for none.
    static std::string noticeFor(std::string_view host)
    {
        const auto notice = check_host_protocol_version(device_protocol_version, semver::version::from_string(host));
        return notice ? notice->notification.title : "";
    }

    vq::testing::log_capture log;
};

TEST_F(HostProtocolVersionCheck, MajorsThenMinorsDecideWhichSideNeedsAnUpdate)
{
    // Against 2.4.0, host 2.5.0 has the higher minor, so the device is behind; 2.3.9 has the
    // lower, so the host is. The major goes first: 1.9.0 leaves the host behind although 9 is more
    // than 4. Patch and prerelease do not count.
    const struct {
        std::string_view host;
        std::string_view notice;
    } cases[] = {
        {"2.4.0", ""},
        {"2.4.7", ""},
        {"2.4.0-beta.1", ""},
        {"2.5.0", "Get the latest update"},
        {"2.3.9", "Tethra Service update available"},
        {"3.0.0", "Major update required; device functionality is limited"},
        {"1.9.0", "Tethra Service update required"},
    };
    for (const auto& [host, notice] : cases) {
        EXPECT_EQ(noticeFor(host), notice) << host;
    }
}

TEST_F(HostProtocolVersionCheck, NoticesAreBlockingUpdateNoticesAndTheFirmwareOnesLinkTheUpdate)
{
    // A host major above the device's gives the firmware notice; the 1.0.0 further down is below
    // it and gives the service notice, which has no link.
    const auto firmware = check_host_protocol_version(device_protocol_version, {3, 0, 0, semver::prerelease::none, 0});
    ASSERT_TRUE(firmware);
    EXPECT_EQ(firmware->blocking_state, models::blocking_state::focus_unreleasable);
    EXPECT_EQ(firmware->notification.level, models::notification_level::update);
    EXPECT_EQ(firmware->notification.description, std::nullopt);
    EXPECT_EQ(firmware->notification.url_message, "Download the update at");
    ASSERT_TRUE(firmware->notification.url);
    EXPECT_TRUE(firmware->notification.url->ends_with("/tamsor-update"));

    const auto service = check_host_protocol_version(device_protocol_version, {1, 0, 0, semver::prerelease::none, 0});
    ASSERT_TRUE(service);
    EXPECT_EQ(service->notification.url_message, "Go to Portavo to update; device functionality is limited");
    EXPECT_EQ(service->notification.url, std::nullopt);
}

TEST_F(HostProtocolVersionCheck, AnOverrideOf001AlwaysAsksForTheFirmwareOthersCompareAsUsual)
{
    // The line break is not part of the word: in the log the full stop follows 0.0.1 directly.
    board().write_board_file("/vq/.protocol-version", "0.0.1\n");
    EXPECT_EQ(noticeFor("2.4.0"), "Major update required; device functionality is limited");
    EXPECT_TRUE(log.contains("info: Overriding protocol_version (2.4.0) with: 0.0.1. Current host_protocol_version is "
                             "2.4.0"));

    // Only the first word is read, and 0.0.1-rc is not the special 0.0.1: it matches host 0.0.5 in
    // major and minor, so there is no notice. Had the override been dropped, 2.4.0 against 0.0.5
    // would have given one.
    board().write_board_file("/vq/.protocol-version", "0.0.1-rc trailing words");
    EXPECT_EQ(noticeFor("0.0.5"), "");
    board().write_board_file("/vq/.protocol-version", "2.5.0");
    EXPECT_EQ(noticeFor("2.4.0"), "Tethra Service update available");
}

TEST_F(HostProtocolVersionCheck, AMalformedOverrideIsLoggedAndIgnored)
{
    // A version without a patch number, a word without numbers and an empty file. Each leaves the
    // device at 2.4.0, equal to the host.
    for (const std::string_view word : {"2.5", "x", ""}) {
        board().write_board_file("/vq/.protocol-version", word);
        // Cleared so that a warning for the previous word cannot satisfy the check for this one.
        log.clear();
        EXPECT_EQ(noticeFor("2.4.0"), "") << word;
        EXPECT_TRUE(log.contains("warning: Invalid semver version override in file '/vq/.protocol-version': " +
                                 std::string(word)))
            << word;
    }
}

// A directory in the override's place reads as no word: logged, and the
// device's own version stays.
TEST_F(HostProtocolVersionCheck, ADirectoryInTheOverridesPlaceReadsAsAnInvalidOverride)
{
    std::filesystem::create_directories(vq::os::board_path("/vq/.protocol-version"));
    EXPECT_EQ(noticeFor("2.5.0"), "Get the latest update");
    EXPECT_TRUE(log.contains("info: Overriding protocol_version (2.4.0) with: . Current host_protocol_version is 2.5.0"));
    EXPECT_TRUE(log.contains("warning: Invalid semver version override in file '/vq/.protocol-version': "));
}

// A link that leads to itself cannot be read: the file is there but yields
// no word, which is logged like a malformed one. A link to nowhere is no
// file at all: nothing is overridden and nothing logged.
TEST_F(HostProtocolVersionCheck, AnUnreadableOverrideIsLoggedAndADanglingLinkIsNoOverride)
{
    const std::string path = vq::os::board_path("/vq/.protocol-version");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::create_symlink(path, path);
    EXPECT_EQ(noticeFor("2.5.0"), "Get the latest update");
    EXPECT_TRUE(log.contains("info: Overriding protocol_version (2.4.0) with: . Current host_protocol_version is 2.5.0"));
    EXPECT_TRUE(log.contains("warning: Invalid semver version override in file '/vq/.protocol-version': "));

    // Removes the link itself, not what it leads to, which frees the path for the dangling one.
    std::filesystem::remove(path);
    std::filesystem::create_symlink(vq::os::board_path("/vq/nowhere"), path);
    // The lines logged for the first link would otherwise fail the check for an empty log.
    log.clear();
    EXPECT_EQ(noticeFor("2.5.0"), "Get the latest update");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
