#include "board/factory/factory_data.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"
#include "board/files/file_helpers.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/fmt/bin_to_hex.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>

namespace vq::stm32mp1 {
namespace {

constexpr size_t serial_offset = 288;
constexpr size_t serial_length = 25;

enum class block_state {
    read,        // the block (or the part the file holds) was read
    no_data,     // the file exists but holds nothing
    missing,     // there is no such file
    unreadable,  // the file could not be opened or read
};

struct block_read {
    block_state state = block_state::unreadable;
    factory_data block{};
};

// Reads up to 512 bytes, going on after short reads until end of file.
block_read read_block(const char* path)
{
    auto& calls = os::sys();
    block_read result;
    const int fd = calls.open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        spdlog::error("loadFirmware: read failed: cannot open {} ({})", path, util::errno_text(error));
        result.state = error == ENOENT ? block_state::missing : block_state::unreadable;
        return result;
    }
    size_t total = 0;
    bool failed = false;
    while (total < result.block.size()) {
        const ssize_t count = calls.read(fd, result.block.data() + total, result.block.size() - total);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            failed = true;
            break;
        }
        if (count == 0) {
            break;
        }
        total += static_cast<size_t>(count);
    }
    calls.close(fd);
    if (failed || total == 0) {
        spdlog::error("loadFirmware: read failed");
        result.block = {};
        result.state = failed ? block_state::unreadable : block_state::no_data;
        return result;
    }
    result.state = block_state::read;
    return result;
}

bool is_device_path(std::string_view path)
{
    return path.starts_with(os::board_path("/dev/"));
}

}  // namespace

std::string factory_partition_path()
{
    return os::board_path("/dev/disk/by-partlabel/factory");
}

std::optional<factory_data> loadFirmware(const char* path)
{
    auto result = read_block(path);
    if (result.state != block_state::read) {
        return std::nullopt;
    }
    return result.block;
}

void set_factory_data(std::uint32_t offset, const std::uint8_t* data, std::uint32_t length, const char* path)
{
    constexpr size_t block_size = factory_data{}.size();
    if (std::uint64_t{offset} + length > block_size) {
        spdlog::error("set_factory_data: refused to write {} bytes at {:#04x} of {}: the factory block has {} bytes",
                      length, offset, path, block_size);
        return;
    }
    spdlog::trace("set_factory_data: writing to {}, at {:#04x}: {}", path, offset,
                  spdlog::to_hex(data, data + length, 32));

    auto existing = read_block(path);
    const bool may_start_from_zeros =
        existing.state == block_state::no_data || (existing.state == block_state::missing && !is_device_path(path));
    if (existing.state != block_state::read && !may_start_from_zeros) {
        spdlog::error("set_factory_data: cannot read the factory block of {}, nothing written", path);
        return;
    }
    auto& block = existing.block;
    if (length != 0) {
        std::memcpy(block.data() + offset, data, length);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.data());
    const bool written = is_device_path(path) ? write_file(path, bytes, block.size())
                                              : safe_write_file(path, bytes, block.size());
    if (!written) {
        spdlog::error("storeFactoryDataFrame: error when writing file {}", path);
        return;
    }
    ::sync();
}

std::optional<factory_serial> extract_factory_serial(const factory_data& block)
{
    factory_serial serial;
    for (size_t i = serial_offset; i < serial_offset + serial_length; ++i) {
        const auto c = static_cast<char>(block[i]);
        if (c == '\0') {
            break;
        }
        serial.push_back(c);
    }
    if (serial.size() != serial_length) {
        spdlog::error("prds cannot be extracted properly (expected 25 chars)");
        return std::nullopt;
    }
    return serial;
}

std::optional<factory_serial> read_factory_serial(const char* path)
{
    const auto block = loadFirmware(path);
    if (!block) {
        return std::nullopt;
    }
    return extract_factory_serial(*block);
}

formatted_factory_serial format_factory_serial(const factory_serial& serial)
{
    formatted_factory_serial text;
    const std::string_view characters(serial.data(), serial.size());
    for (size_t start = 0; start < characters.size(); start += 5) {
        if (start != 0) {
            text.push_back('-');
        }
        const auto group = characters.substr(start, 5);
        text.append(group.data(), group.size());
    }
    return text;
}

}  // namespace vq::stm32mp1
