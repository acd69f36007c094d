// VQDFUTool and dfu-util write the same file to the same emulated device:
// their request sequences agree except where our tool's DFU device differs
// from plain DFU 1.1, and each difference is named here.

#include "tool_bus_fixture.hpp"

#include <algorithm>
#include <numeric>

namespace dfutool::testing {
namespace {

using Lines = std::vector<std::string>;

class DfuUtilComparisonTest : public ToolBusTest {
protected:
    DfuUtilComparisonTest()
    {
        std::iota(image.begin(), image.end(), std::uint8_t(3));
        writeImageFile(path, image);
    }

    // Takes `line` out of `lines`, expecting it at `index`.
    static void takeOut(Lines& lines, std::size_t index, std::string const& line)
    {
        ASSERT_LT(index, lines.size());
        EXPECT_EQ(lines[index], line);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // How often a host polls while the device manifests depends on time: a
    // run of status requests counts once.
    static Lines collapseStatusRuns(Lines lines)
    {
        auto const isStatus = [](std::string const& a, std::string const& b) {
            return a == b && a.find("DFU_GETSTATUS") != std::string::npos;
        };
        lines.erase(std::unique(lines.begin(), lines.end(), isStatus), lines.end());
        return lines;
    }

    Bytes image = Bytes(2 * 1024 + 10);
    std::string path = folder / "fw.dfu";
};

TEST_F(DfuUtilComparisonTest, WritingAFileSendsTheRequestsOfDfuUtilWithNamedDifferences)
{
    Lines peerRequests;
    {
        auto& peerTarget = plugKeyboard({}, true);
        const auto run = peer({"/usr/bin/dfu-util", "-d", "3a55:2112", "-D", path});
        ASSERT_EQ(run.status, 0) << run.err;
        peerRequests = requests(peerTarget);
        // Our suffix stores its fields big-endian, unlike the DFU 1.1 suffix:
        // dfu-util does not take it for one and sends it as part of the image.
        EXPECT_THAT(run.err, ::testing::HasSubstr("DFU suffix CRC does not match"));
        EXPECT_EQ(peerTarget.flash(), readBytes(path));
        devices.clear();
    }
    auto& target = plugKeyboard({}, true);
    const auto run = tool({"-w", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(target.flash(), image);  // the file without its suffix
    Lines ours = requests(target);

    // 1. dfu-util reads the device's state before it starts.
    takeOut(peerRequests, 0, "a1 03 0000 0000 0006 DFU_GETSTATUS -> 6 bytes");
    // 2. We check the target's flash first, with the vendor request 0xB3.
    takeOut(ours, 0, "c0 b3 0000 0002 0001 FLASH_BYTE -> 1 bytes");
    takeOut(ours, 0, "c0 b3 0000 0001 0004 FLASH_ID -> 4 bytes");
    // 3. The last data block of dfu-util carries the 16 suffix bytes.
    takeOut(peerRequests, 4, "21 01 0002 0000 001a DFU_DNLOAD -> 26 bytes");
    peerRequests.insert(peerRequests.begin() + 4, "21 01 0002 0000 000a DFU_DNLOAD -> 10 bytes");
    // 4. After the end block we ask for the state before we wait through the
    // manifestation.
    takeOut(ours, 8, "a1 05 0000 0000 0001 DFU_GETSTATE -> 1 bytes");
    // 5. We return the device to application mode.
    takeOut(ours, ours.size() - 1, "21 00 00ff 0000 0000 DFU_DETACH -> 0 bytes");

    // The rest agrees, the end block numbered as the next block included.
    EXPECT_EQ(collapseStatusRuns(ours), collapseStatusRuns(peerRequests));
    EXPECT_EQ(ours.at(6), "21 01 0003 0000 0000 DFU_DNLOAD -> 0 bytes");
}

}  // namespace
}  // namespace dfutool::testing
