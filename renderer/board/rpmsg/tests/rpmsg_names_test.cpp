/*
 * Checks the naming rules that lead from an rpmsg channel to its device files: the destination
 * address in a channel name, the bytes of the endpoint record, the kernel releases with a shared
 * control device, and the sysfs lookups. The first three tests pass literal inputs to the
 * functions. The sysfs tests write a small tree through the board fixture and look device names up
 * in it.
 */
#include "board/rpmsg/rpmsg_endpoint.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace vq::stm32mp1 {
namespace {

TEST(RpmsgNames, DestinationIsTheNumberAfterTheLastPoint)
{
    // The whole text after the last point must be a decimal number that fits 32 bits, otherwise
    // the result is rpmsg_address_any. A plus sign is accepted, a minus sign or a blank is not.
    // 4294967295 is the largest value that fits; one more overflows.
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"virtio0.rpmsg-vq-odr.-1.1024", 1024},
        {"virtio0.rpmsg-vq-midi.-1.1028", 1028},
        {"a.+12", 12},
        {"a.4294967295", 0xFFFFFFFF},
        {"no-point", rpmsg_address_any},
        {"ends-in-point.", rpmsg_address_any},
        {"a.-1", rpmsg_address_any},
        {"a. 12", rpmsg_address_any},
        {"a.12 ", rpmsg_address_any},
        {"a.12x", rpmsg_address_any},
        {"a.4294967296", rpmsg_address_any},
    };
    for (const auto& [name, address] : cases) {
        EXPECT_EQ(rpmsg_destination_address(name), address) << name;
    }
}

TEST(RpmsgNames, EndpointInfoIsTheKernelsFortyByteRecord)
{
    const rpmsg_endpoint_info info = make_rpmsg_endpoint_info("vq_odr", "virtio0.rpmsg-vq-odr.-1.1024");
    // Starts as zeros, so the comparison also demands zero bytes from the end of the name up to
    // byte 31.
    std::array<unsigned char, 40> expected{};
    std::memcpy(expected.data(), "vq_odr", 6);
    expected[32] = expected[33] = expected[34] = expected[35] = 0xFF;
    // 1024 is 0x0400, stored low byte first: byte 36 is 0x00, byte 37 is 0x04, and bytes 38 and 39
    // stay zero.
    expected[36] = 0x00;
    expected[37] = 0x04;
    EXPECT_EQ(std::memcmp(&info, expected.data(), expected.size()), 0);

    // 31 characters and the closing zero fill the 32 name bytes exactly, so this name survives
    // uncut.
    const auto longest = make_rpmsg_endpoint_info("0123456789012345678901234567890", "x");
    EXPECT_EQ(std::string_view(longest.name), "0123456789012345678901234567890");
    EXPECT_EQ(longest.dst, rpmsg_address_any);
}

TEST(RpmsgNames, SharedControlDeviceFromKernelSixOn)
{
    // Three numbers are required, and a suffix only after a hyphen; whatever does not parse gives
    // false, even with a leading 6. The 10.2.3 case fails if releases are compared as text.
    const std::pair<std::string_view, bool> cases[] = {
        {"6.1.28-r0", true},  {"6.0.0", true},     {"10.2.3-rt", true}, {"5.15.24", false},
        {"6.1", false},       {"6.1-r0", false},   {"", false},         {"6.1.256", false},
        {"6.1.2x", false},    {"6.1.2.3", false},  {"6..2", false},     {"+6.1.2", false},
    };
    for (const auto& [release, shared] : cases) {
        EXPECT_EQ(kernel_release_has_shared_control_device(release), shared) << release;
    }
}

class RpmsgSysfs : public os::testing::board_test {};

TEST_F(RpmsgSysfs, EndpointDeviceIsFoundByItsNameFile)
{
    const std::pair<std::string_view, bool> cases[] = {
        {"vq_odr\n", true}, {"vq_odr", true}, {"vq_odr2", false}, {"vq_odr\n\n", false}, {"vq_od", false},
    };
    for (const auto& [contents, matches] : cases) {
        board().reset();
        // A decoy: the lookup has to compare the contents, not take the first entry.
        board().write_board_file("/sys/class/rpmsg/rpmsg_ctrl0/rpmsg0/name", "other\n");
        board().write_board_file("/sys/class/rpmsg/rpmsg_ctrl0/rpmsg3/name", contents);
        EXPECT_EQ(get_rpmsg_endpoint_dev_name("rpmsg_ctrl0", "vq_odr"),
                  matches ? os::board_path("/dev/rpmsg3") : std::string())
            << contents;
    }
}

TEST_F(RpmsgSysfs, ControlDeviceIsTheFirstRpmsgCtrlEntry)
{
    board().write_board_file("/sys/bus/rpmsg/devices/virtio0.rpmsg_ctrl.0.0/rpmsg/rpmsg_ctrl1/dev", "");
    board().write_board_file("/sys/bus/rpmsg/devices/virtio0.rpmsg-vq-odr.-1.1024/rpmsg/rpmsg0/dev", "");
    // One letter short of rpmsg_ctrl, so this channel has no match and gives the same empty result
    // as a missing directory.
    board().write_board_file("/sys/bus/rpmsg/devices/virtio0.rpmsg-vq-odr.-1.1024/rpmsg/rpmsg_ctr/dev", "");
    EXPECT_EQ(get_rpmsg_control_device_name("virtio0.rpmsg_ctrl.0.0"), "rpmsg_ctrl1");
    EXPECT_EQ(get_rpmsg_control_device_name("virtio0.rpmsg-vq-odr.-1.1024"), "");
    EXPECT_EQ(get_rpmsg_control_device_name("virtio0.missing.-1.1"), "");

    // This entry name has 35 characters; it is refused with an exception, not shortened.
    board().write_board_file(
        "/sys/bus/rpmsg/devices/long/rpmsg/rpmsg_ctrl0123456789012345678901234/dev", "");
    EXPECT_THROW(get_rpmsg_control_device_name("long"), std::length_error);
}

}  // namespace
}  // namespace vq::stm32mp1
