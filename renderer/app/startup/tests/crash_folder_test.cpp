#include "app/startup/crash_folder.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vq::odr::renderer {
namespace {

namespace fs = std::filesystem;

struct tidy_case {
    bool tracking;
    std::uintmax_t first_mib;
    std::uintmax_t second_mib;
    bool kept;
};

using CrashFolder = os::testing::board_test;

TEST_F(CrashFolder, DumpsStayWithTrackingOnUntilTogetherTheyExceedFiftyMiB)
{
    const tidy_case cases[] = {
        {false, 0, 1, false},
        {true, 15, 25, true},
        {true, 30, 30, false},
    };
    const fs::path folder = os::board_path("/vq/crashlogs");
    for (const auto& entry : cases) {
        fs::create_directories(folder);
        for (const auto& [name, mib] : {std::pair("a.dmp", entry.first_mib), std::pair("b.dmp", entry.second_mib)}) {
            std::ofstream(folder / name).put('x');
            fs::resize_file(folder / name, mib * 1024 * 1024 + 1);  // sparse
        }

        tidyCrashFolder(entry.tracking);

        EXPECT_TRUE(fs::exists(folder));
        EXPECT_EQ(fs::exists(folder / "a.dmp"), entry.kept) << entry.first_mib << " + " << entry.second_mib;
        EXPECT_EQ(fs::is_empty(folder), !entry.kept);
        fs::remove_all(folder);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
