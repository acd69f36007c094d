/*
 * Checks which paths the two deletion functions remove, which they leave alone and what they log.
 * Before each test the fixture writes the whole list of files below the board root; the test then
 * calls the deletions and looks at the file system and at the captured log. Success must be
 * silent, and a failure must cost one log line per path without stopping the rest.
 */
#include "settings/application_data_deletion.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/board_root.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/fsuid.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Every file and folder the deletions know, a folder with a subfolder among them.
const std::vector<std::string> everything{
    "/vq/registry/UserData.msgpack",
    "/vq/registry/PedalCalibration.msgpack",
    "/vq/registry/PlayAssistData.msgpack",
    "/vq/registry/GlobalPlayAssistModelData.msgpack",
    "/vq/first_handshake_handled",
    "/vq/datatracking/events-1.msgpack",
    "/vq/crashlogs/2026/dump.dmp",
    "/vq/shared/cache/assets/picture.png",
};

// Lets removals below a read-only folder fail also when the test runs as
// root: with a file-system user other than root, the calling thread loses
// the capability to override permissions. (An ordinary user has none.)
class unprivileged_file_access {
public:
    // The change holds for the calling thread alone, so the deletion under test has to run on the
    // thread that built this object. For an ordinary user neither call has an effect, as setfsuid
    // then refuses both ids.
    unprivileged_file_access() { ::setfsuid(65534); }
    ~unprivileged_file_access() { ::setfsuid(0); }
    // A copy would switch back to root at its own end while the first object still counts on
    // reduced rights.
    unprivileged_file_access(const unprivileged_file_access&) = delete;
    unprivileged_file_access& operator=(const unprivileged_file_access&) = delete;
};

class ApplicationDataDeletion : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        for (const auto& file : everything) {
            // The content doesn't matter, since the tests ask only whether a path exists.
            board().write_board_file(file, "x");
        }
    }

    static bool exists(const std::string& path) { return fs::exists(os::board_path(path)); }

    vq::testing::log_capture log;
};

TEST_F(ApplicationDataDeletion, ApplicationDataGoesButTheGlobalPlayAssistFileAndTheCachesStay)
{
    deleteApplicationData();
    for (const auto* gone : {"/vq/registry/UserData.msgpack", "/vq/registry/PedalCalibration.msgpack",
                             "/vq/registry/PlayAssistData.msgpack", "/vq/first_handshake_handled",
                             "/vq/datatracking"}) {
        // The path is streamed into the message because the loop would otherwise not show which of
        // the five is still there.
        EXPECT_FALSE(exists(gone)) << gone;
    }
    EXPECT_TRUE(exists("/vq/registry/GlobalPlayAssistModelData.msgpack"));
    EXPECT_TRUE(exists("/vq/crashlogs/2026/dump.dmp"));
    EXPECT_TRUE(exists("/vq/shared/cache/assets/picture.png"));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ApplicationDataDeletion, CachesAndCrashDumpsGoWithTheirFolders)
{
    deleteCacheAndCrashdumps();
    EXPECT_FALSE(exists("/vq/crashlogs"));
    EXPECT_FALSE(exists("/vq/shared/cache"));
    EXPECT_FALSE(exists("/vq/datatracking"));
    // Only the cache folder itself goes; its parent has to survive.
    EXPECT_TRUE(exists("/vq/shared"));
    EXPECT_TRUE(exists("/vq/registry/UserData.msgpack"));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ApplicationDataDeletion, MissingPathsAreNoError)
{
    // Removes the parent folders too, so the deletions meet paths whose whole branch is absent.
    fs::remove_all(os::board_path("/vq"));
    deleteApplicationData();
    deleteCacheAndCrashdumps();
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ApplicationDataDeletion, EachPathThatCannotBeRemovedLogsOneLineAndTheRestGo)
{
    // Everything may be removed by anyone but the registry's files, whose
    // folder nobody may change. (The board root is a temporary folder of the
    // test.)
    const fs::path root = fs::path(os::board_path("/vq")).parent_path();
    // The unprivileged user must be able to pass through each parent folder, and to write in the
    // folders whose entries are to go. The add option keeps the permissions already set.
    for (const fs::path& folder : {root.parent_path(), root, root / "vq", root / "vq/datatracking"}) {
        fs::permissions(folder, fs::perms::all, fs::perm_options::add);
    }
    const fs::path registry = root / "vq/registry";
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Removing a file needs write permission on its folder, not on the file, so this one change
    // makes the removals in the registry fail.
    fs::permissions(registry, write, fs::perm_options::remove);
    {
        // The inner block ends before the permissions are restored, so that the change of mode
        // runs with the original user again.
        const unprivileged_file_access unprivileged;
        deleteApplicationData();
    }
    // Without this the registry's files could not be cleared away later by an ordinary user.
    fs::permissions(registry, fs::perms::owner_write, fs::perm_options::add);

    const std::string line = "error: deleteApplicationData: error deleting " + os::board_path("/vq/registry/");
    // ElementsAre also fixes the number and the order of the lines: three failures, three lines,
    // and none for the paths that were removed.
    EXPECT_THAT(log.lines(), ElementsAre(StartsWith(line + "UserData.msgpack (generic:13)"),
                                         StartsWith(line + "PedalCalibration.msgpack (generic:13)"),
                                         StartsWith(line + "PlayAssistData.msgpack (generic:13)")));
    EXPECT_TRUE(exists("/vq/registry/UserData.msgpack"));
    EXPECT_FALSE(exists("/vq/first_handshake_handled"));
    EXPECT_FALSE(exists("/vq/datatracking"));
}

}  // namespace
}  // namespace vq::odr::renderer
