/*
 * Checks that the USB serial is the CRC-32 of the three-word chip id in eight upper-case hex
 * digits, or 66666666 when the id cannot be read. The expected value comes from a separate bitwise
 * CRC, and the id words are placed in a fake /dev/mem. The two fallback tests make the mapping
 * fail, once with no file and once with one that is too short.
 */
#include "board/bootenv/usb_serial.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/bootenv/fake_dev_mem.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

// The common CRC-32 (reflected 0xEDB88320), bit by bit, as the coprocessor
// firmware computes it over the unique id.
std::uint32_t reference_crc32(const chip_unique_id& id)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint32_t word : id) {
        for (int byte = 0; byte < 4; ++byte) {
            // Each word goes in low byte first: 0x00470031 enters as 31 00 47 00.
            crc ^= (word >> (8 * byte)) & 0xFF;
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
            }
        }
    }
    return ~crc;
}

std::string text(const usb_serial& serial)
{
    // Takes size() characters instead of stopping at a zero byte, so a stray one would show in the
    // comparisons.
    return std::string(serial.data(), serial.size());
}

class UsbSerial : public os::testing::board_test {
protected:
    vq::testing::log_capture log;
};

TEST_F(UsbSerial, IsTheCrcOfTheChipUniqueId)
{
    const chip_unique_id id{0x00470031, 0x31385115, 0x35333234};
    testing::fake_dev_mem memory(0x5C005000);
    memory.set_word(0x5C005234, id[0]);
    memory.set_word(0x5C005238, id[1]);
    memory.set_word(0x5C00523C, id[2]);

    EXPECT_EQ(text(get_usb_serial_string()), fmt::format("{:08X}", reference_crc32(id)));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UsbSerial, KeepsLeadingZerosInEightDigits)
{
    chip_unique_id id{1, 2, 0};
    // Looks for an id whose checksum starts with a zero digit. With the first two words fixed,
    // each last word gives a different CRC, so the search must end.
    while (reference_crc32(id) >= 0x10000000) {
        ++id[2];
    }
    const auto serial = text(usb_serial_of(id));
    EXPECT_EQ(serial.size(), 8U);
    EXPECT_EQ(serial.front(), '0');
    EXPECT_EQ(serial, fmt::format("{:08X}", reference_crc32(id)));
}

TEST_F(UsbSerial, FallsBackWithoutDevMem)
{
    EXPECT_EQ(text(get_usb_serial_string()), "66666666");
    // The mapping logs the first line and the serial code adds the second.
    EXPECT_THAT(log.lines(), ElementsAre("error: cannot open /dev/mem: No such file or directory",
                                         "error: get_usb_serial_string: cannot infer hardware serial number"));
}

TEST_F(UsbSerial, RefusesAFakeMemoryThatDoesNotReachThePage)
{
    // This file ends at 0x5C005000, just where the page with the id begins, so the page is refused
    // before it is mapped.
    testing::fake_dev_mem memory(0x5C004000);
    EXPECT_EQ(text(get_usb_serial_string()), "66666666");
    EXPECT_TRUE(log.contains("error: cannot mmap /dev/mem: No such device or address"));
}

}  // namespace
}  // namespace vq::stm32mp1
