// The libubootenv side of the boot-loader environment against an environment
// image in a regular file below the board root. libubootenv keeps its lock
// file in /var/lock whatever it is configured with, so these tests run only
// with a private /var/lock (private_var_lock.sh) and skip elsewhere.
#include "board/bootenv/uboot_environment.hpp"

#include "vqcore/board_root.hpp"
#include "board/bootenv/tests/uboot_env_contract.hpp"

#include <sys/stat.h>
#include <zlib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vq::stm32mp1::testing {
namespace {

constexpr std::size_t environment_size = 0x4000;
constexpr const char* environment_file = "/boot/uboot.env";

// The board's /etc/fw_env.config names a file that holds an environment
// image: a CRC-32 of the rest, then "key=value" entries ended by zero bytes.
void write_environment_image(os::testing::board_environment& board, const std::string& data)
{
    board.write_board_file("/etc/fw_env.config", os::board_path(environment_file) + " 0x0000 0x4000\n");
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    std::string image;
    for (int byte = 0; byte < 4; ++byte) {
        image.push_back(static_cast<char>(crc >> (8 * byte)));
    }
    board.write_board_file(environment_file, image + data);
}

std::map<std::string, std::string> image_keys()
{
    std::ifstream in(os::board_path(environment_file), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    const std::string image = contents.str();
    std::map<std::string, std::string> keys;
    for (std::size_t position = 4; position < image.size() && image[position] != '\0';) {
        const std::size_t end = image.find('\0', position);
        const std::string entry = image.substr(position, end - position);
        const std::size_t equals = entry.find('=');
        keys[entry.substr(0, equals)] = entry.substr(equals + 1);
        position = end + 1;
    }
    return keys;
}

bool same_folder(const char* a, const char* b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

struct libubootenv_side {
    static std::string unusable()
    {
        const char* private_lock = std::getenv("VQ_PRIVATE_VAR_LOCK");
        if (private_lock == nullptr || !same_folder(private_lock, "/var/lock")) {
            return "libubootenv would create its lock file in the machine's /var/lock: run through "
                   "private_var_lock.sh as root or with user namespaces";
        }
        return {};
    }
    void create()
    {
        write_environment_image(os::testing::board_environment::instance(), std::string(environment_size - 4, '\0'));
    }
    std::map<std::string, std::string> keys() { return image_keys(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Libubootenv, UbootEnvContract, libubootenv_side);

namespace {

class Libubootenv : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        if (const std::string why = libubootenv_side::unusable(); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    vq::testing::log_capture log;
};

TEST_F(Libubootenv, AnEnvironmentWithABadChecksumIsNotOpenedAndStaysUnlocked)
{
    board().write_board_file("/etc/fw_env.config", os::board_path(environment_file) + " 0x0000 0x4000\n");
    board().write_board_file(environment_file, std::string(environment_size, '\0'));
    uboot_set_environment_key("field_flash_layout", "0");
    EXPECT_THAT(log.lines(), ::testing::ElementsAre("info: libuboot_open failed: No data available"));

    // The failed open must not leave the environment locked for later calls.
    write_environment_image(board(), std::string(environment_size - 4, '\0'));
    uboot_set_environment_key("field_flash_layout", "0");
    EXPECT_THAT(image_keys(), ::testing::ElementsAre(::testing::Pair("field_flash_layout", "0")));
}

}  // namespace
}  // namespace vq::stm32mp1::testing
