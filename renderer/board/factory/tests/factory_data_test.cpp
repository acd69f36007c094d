#include "board/factory/factory_data.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vq::stm32mp1 {
namespace {

using ::testing::ElementsAre;

const std::string serial_text = "1234512345123451234512345";

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A 512-byte block of 0xAA calibration bytes with the serial in place.
std::string factory_block()
{
    std::string block(512, '\xAA');
    block.replace(288, 25, serial_text);
    return block;
}

ino_t inode_of(const std::string& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

class FactoryData : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        partition = factory_partition_path();
    }

    void patch(std::uint32_t offset, std::string_view bytes, const std::string& path)
    {
        set_factory_data(offset, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                         static_cast<std::uint32_t>(bytes.size()), path.c_str());
    }

    std::string partition;
    vq::testing::log_capture log;
};

TEST_F(FactoryData, SerialIsReadAndFormattedInGroupsOfFive)
{
    board().write_board_file("/dev/disk/by-partlabel/factory", factory_block() + "trailing partition data");
    const auto serial = read_factory_serial(partition.c_str());
    ASSERT_TRUE(serial);
    EXPECT_EQ(std::string(serial->data(), serial->size()), serial_text);
    const auto formatted = format_factory_serial(*serial);
    EXPECT_EQ(std::string(formatted.data(), formatted.size()), "12345-12345-12345-12345-12345");
}

TEST_F(FactoryData, SerialNeedsAllTwentyFiveCharacters)
{
    factory_data block{};
    for (size_t i = 0; i < 25; ++i) {
        block[288 + i] = std::byte{'7'};
    }
    block[313] = std::byte{0};
    EXPECT_TRUE(extract_factory_serial(block));
    block[300] = std::byte{0};
    EXPECT_FALSE(extract_factory_serial(block));
    EXPECT_THAT(log.lines(), ElementsAre("error: prds cannot be extracted properly (expected 25 chars)"));
}

TEST_F(FactoryData, ShortFileLoadsWithTheRestZero)
{
    board().write_board_file("/factory.bin", std::string(100, '\x11'));
    const auto block = loadFirmware(os::board_path("/factory.bin").c_str());
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[99], std::byte{0x11});
    EXPECT_EQ((*block)[100], std::byte{0});
    EXPECT_EQ((*block)[511], std::byte{0});
}

TEST_F(FactoryData, UnreadableOrEmptyBlocksLoadAsNothing)
{
    const auto missing = os::board_path("/missing.bin");
    EXPECT_FALSE(loadFirmware(missing.c_str()));
    board().write_board_file("/empty.bin", "");
    EXPECT_FALSE(loadFirmware(os::board_path("/empty.bin").c_str()));
    EXPECT_THAT(log.lines(),
                ElementsAre("error: loadFirmware: read failed: cannot open " + missing + " (No such file or directory)",
                            "error: loadFirmware: read failed"));
}

TEST_F(FactoryData, PatchesRangesIntoThePartitionInPlace)
{
    board().write_board_file("/dev/disk/by-partlabel/factory", factory_block());
    const auto inode = inode_of(partition);
    patch(0x10, "\x01\x02\x03", partition);
    patch(0x20, "\x04", partition);

    auto expected = factory_block();
    expected.replace(0x10, 3, "\x01\x02\x03");
    expected[0x20] = '\x04';
    EXPECT_EQ(file_bytes(partition), expected);
    EXPECT_EQ(inode_of(partition), inode);
}

TEST_F(FactoryData, ZeroLengthRewritesTheBlockUnchangedAndTracesIt)
{
    board().write_board_file("/dev/disk/by-partlabel/factory", factory_block());
    patch(0x1FF, "", partition);
    EXPECT_EQ(file_bytes(partition), factory_block());
    EXPECT_THAT(log.lines(), ElementsAre("trace: set_factory_data: writing to " + partition + ", at 0x1ff: "));
}

TEST_F(FactoryData, RegularFilesAreReplacedThroughATemporaryFile)
{
    const auto path = board().write_board_file("/settings/factory.bin", factory_block()).string();
    const auto old_copy = os::board_path("/settings/old-link");
    std::filesystem::create_hard_link(path, old_copy);

    patch(510, "\x55\x66", path);

    auto expected = factory_block();
    expected.replace(510, 2, "\x55\x66");
    EXPECT_EQ(file_bytes(path), expected);
    EXPECT_EQ(file_bytes(old_copy), factory_block()) << "the old file was written in place";
    EXPECT_FALSE(std::filesystem::exists(path + ".temp"));
}

TEST_F(FactoryData, NewRegularFileStartsFromZeros)
{
    const auto path = os::board_path("/settings/new.bin");
    patch(4, "\x09", path);
    std::string expected(512, '\0');
    expected[4] = '\x09';
    EXPECT_EQ(file_bytes(path), expected);
}

TEST_F(FactoryData, RangesPastTheBlockAreRefused)
{
    board().write_board_file("/dev/disk/by-partlabel/factory", factory_block());
    patch(510, "\x01\x02\x03", partition);
    set_factory_data(0xFFFFFFF0, reinterpret_cast<const std::uint8_t*>("abcd"), 0x20, partition.c_str());
    set_factory_data(0, reinterpret_cast<const std::uint8_t*>("abcd"), 0xFFFFFFFF, partition.c_str());
    EXPECT_EQ(file_bytes(partition), factory_block());
    EXPECT_EQ(log.lines().size(), 3U);
    EXPECT_TRUE(log.contains("set_factory_data: refused to write 3 bytes at 0x1fe"));
}

TEST_F(FactoryData, FailedReadNeverWritesZerosOverTheBlock)
{
    board().write_board_file("/dev/disk/by-partlabel/factory", factory_block());
    board().calls().fail("read", EIO);
    patch(0, "\x01", partition);
    EXPECT_EQ(file_bytes(partition), factory_block());
    EXPECT_TRUE(log.contains("set_factory_data: cannot read the factory block of " + partition + ", nothing written"));
}

TEST_F(FactoryData, UnopenablePartitionIsNotWritten)
{
    board().write_board_file("/dev/disk/by-partlabel/factory", factory_block());
    board().calls().fail("open", EACCES);
    patch(0, "\x01", partition);
    EXPECT_EQ(file_bytes(partition), factory_block());

    std::filesystem::remove(partition);
    patch(0, "\x01", partition);
    EXPECT_FALSE(std::filesystem::exists(partition)) << "a missing device must not become a regular file";
}

TEST_F(FactoryData, ShortReadsAreCompletedBeforePatching)
{
    board().write_board_file("/dev/disk/by-partlabel/factory", factory_block());
    board().calls().on_read = [](int fd, void* buffer, size_t size) {
        return os::real_system_calls().read(fd, buffer, std::min<size_t>(size, 100));
    };
    patch(0, "\x01", partition);
    board().calls().on_read = nullptr;
    auto expected = factory_block();
    expected[0] = '\x01';
    EXPECT_EQ(file_bytes(partition), expected);
}

}  // namespace
}  // namespace vq::stm32mp1
