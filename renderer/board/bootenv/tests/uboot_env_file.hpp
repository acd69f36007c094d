/*
 * Puts an empty boot-loader environment image and the config file that names it on the board, and
 * reads the image's keys back. The image is a CRC-32 in four bytes followed by zero-terminated
 * key=value entries. keys() reads the file afresh at each call, so it sees what other code has
 * stored since.
 */
#pragma once

#include "vqcore/board_root.hpp"
#include "base/os/testing/board_environment.hpp"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// A boot-loader environment kept in a regular file below the board root, with
// the board's /etc/fw_env.config pointing at it.
namespace vq::stm32mp1::testing {

class uboot_env_file {
public:
    static constexpr size_t size = 0x4000;

    explicit uboot_env_file(os::testing::board_environment& board) : path_(os::board_path("/boot/uboot.env"))
    {
        // The offset and length in this line must agree with the image written below, whose length
        // is `size`.
        board.write_board_file("/etc/fw_env.config", path_ + " 0x0000 0x4000\n");
        // An empty first entry ends the list, so all zeros means no keys. The checksum still
        // covers all 16380 bytes.
        const std::string data(size - 4, '\0');
        const auto crc = static_cast<std::uint32_t>(
            ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        std::string image;
        for (int byte = 0; byte < 4; ++byte) {
            // Low byte first on any host: 0x11223344 is stored as 44 33 22 11.
            image.push_back(static_cast<char>(crc >> (8 * byte)));
        }
        board.write_board_file("/boot/uboot.env", image + data);
    }

    // The stored key=value pairs.
    std::map<std::string, std::string> keys() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        const std::string image = contents.str();
        std::map<std::string, std::string> result;
        // Skips the checksum without verifying it and stops at the first empty entry. A missing
        // file reads as empty and gives no keys.
        for (size_t position = 4; position < image.size() && image[position] != '\0';) {
            const size_t end = image.find('\0', position);
            const std::string entry = image.substr(position, end - position);
            const size_t equals = entry.find('=');
            result[entry.substr(0, equals)] = entry.substr(equals + 1);
            position = end + 1;
        }
        return result;
    }

private:
    std::string path_;
};

}  // namespace vq::stm32mp1::testing
