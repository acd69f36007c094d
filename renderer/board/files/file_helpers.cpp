#include "board/files/file_helpers.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <openssl/sha.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <filesystem>
#include <system_error>

namespace vq::stm32mp1 {
namespace {

namespace fs = std::filesystem;
using util::error_code_text;
using util::errno_text;

constexpr std::string_view temporary_suffix = ".temp";
constexpr std::string_view hex_digits = "0123456789abcdef";

int open_for_writing(const char* path)
{
    return os::sys().open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
}

// Writes the whole file; with `durable` its contents reach the storage device
// before it is closed.
bool write_whole_file(const char* path, const void* data, std::size_t size, bool durable)
{
    int fd = open_for_writing(path);
    if (fd < 0 && errno == ENOENT) {
        const fs::path folder = fs::path(path).parent_path();
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            spdlog::error("write_file failed in create_directories: {} {}", folder.string(), error_code_text(error));
            return false;
        }
        fd = open_for_writing(path);
    }
    if (fd < 0) {
        spdlog::error("write_file failed to open file for writing: {} ({})", path, errno_text(errno));
        return false;
    }
    const ssize_t written = os::sys().write(fd, data, size);
    if (written < 0 || static_cast<std::size_t>(written) != size) {
        os::sys().close(fd);
        spdlog::error("write_file failed write sufficient data to file: {} ({} written, {} requested)", path, written,
                      size);
        return false;
    }
    if (durable && os::sys().fsync(fd) != 0) {
        const int error = errno;
        os::sys().close(fd);
        spdlog::error("safe_write_file failed to sync {} ({})", path, errno_text(error));
        return false;
    }
    os::sys().close(fd);
    return true;
}

// Makes a rename inside the folder survive a power loss. Only logs: the new
// file is in place either way.
void sync_folder_of(const char* path)
{
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = os::sys().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        spdlog::error("safe_write_file failed to open folder {} ({})", folder, errno_text(errno));
        return;
    }
    if (os::sys().fsync(fd) != 0) {
        spdlog::error("safe_write_file failed to sync folder {} ({})", folder, errno_text(errno));
    }
    os::sys().close(fd);
}

}  // namespace

bool write_file(const char* path, const void* data, std::size_t size)
{
    return write_whole_file(path, data, size, false);
}

bool safe_write_file(const char* path, const void* data, std::size_t size)
{
    // Both steps throw std::length_error when the name does not fit.
    boost::static_strings::static_string<max_safe_write_path_length> temporary(path);
    temporary.append(temporary_suffix.data(), temporary_suffix.size());

    if (!write_whole_file(temporary.c_str(), data, size, true)) {
        std::error_code ignored;
        fs::remove(temporary.c_str(), ignored);  // an incomplete copy is of no use to anyone
        return false;
    }
    if (os::sys().rename(temporary.c_str(), path) != 0) {
        spdlog::error("safe_write_file failed to rename {} to {} ({})", temporary.c_str(), path, errno_text(errno));
        std::error_code ignored;
        fs::remove(temporary.c_str(), ignored);
        return false;
    }
    sync_folder_of(path);
    return true;
}

std::optional<std::vector<std::uint8_t>> read_file_to_byte_array(const char* path)
{
    const int fd = os::sys().open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        spdlog::error("read_file_to_byte_array failed: cannot open {} ({})", path, errno_text(errno));
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> contents;
    struct stat64 status {};
    if (::fstat64(fd, &status) != 0) {
        spdlog::error("read_file_to_byte_array: fstat64 failed for {} ({})", path, errno_text(errno));
    } else {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
        const ssize_t length = os::sys().read(fd, bytes.data(), bytes.size());
        if (length < 0) {
            spdlog::error("read_file_to_byte_array failed: {}", errno_text(errno));
        } else if (static_cast<std::size_t>(length) < bytes.size()) {
            spdlog::error("read_file_to_byte_array failed: insufficient data ({} read, {} expected)", length,
                          bytes.size());
        } else {
            contents = std::move(bytes);
        }
    }
    os::sys().close(fd);
    return contents;
}

sha256_digest sha256(const void* data, std::size_t size)
{
    sha256_digest digest{};
    ::SHA256(static_cast<const unsigned char*>(data), size, digest.data());
    return digest;
}

sha256_text to_hex_string(const sha256_digest& digest)
{
    sha256_text text;
    for (const std::uint8_t byte : digest) {
        text.push_back(hex_digits[byte >> 4]);
        text.push_back(hex_digits[byte & 0x0F]);
    }
    return text;
}

std::string to_hex_string(std::span<const std::byte, 32> digest)
{
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::byte byte : digest) {
        const auto value = std::to_integer<std::uint8_t>(byte);
        text.push_back(hex_digits[value >> 4]);
        text.push_back(hex_digits[value & 0x0F]);
    }
    return text;
}

std::optional<sha256_digest> from_hex_string(std::string_view text)
{
    sha256_digest digest{};
    if (text.size() != 2 * digest.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const char* pair = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(pair, pair + 2, digest[i], 16);
        if (error != std::errc() || end != pair + 2) {
            return std::nullopt;
        }
    }
    return digest;
}

bool directory_exceeds_size_limit(const char* folder)
{
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory) {
            spdlog::warn("directory_iterator cannot be constructed: {} ({})", folder, error_code_text(error));
        }
        return false;
    }
    std::uint64_t total = 0;
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code size_error;
        const std::uintmax_t size = entry->file_size(size_error);
        if (size_error) {
            continue;  // a subfolder, or a file removed meanwhile
        }
        total += size;
        if (total > directory_size_limit) {
            return true;
        }
    }
    return false;
}

void remove_directory_contents(const char* folder)
{
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        entries.push_back(entry->path());
    }
    if (error) {
        spdlog::error("Error listing files in {}: {}", folder, error.message());
        return;
    }
    for (const auto& path : entries) {
        fs::remove_all(path, error);
        if (error) {
            spdlog::error("Error removing {}: {}", path.string(), error_code_text(error));
        }
    }
}

void enable_swap()
{
    const std::string partition = os::board_path("/dev/disk/by-label/swap1");
    if (os::sys().swapon(partition.c_str(), 0) != 0) {
        spdlog::error("swapon failed: {}", errno_text(errno));
    }
}

}  // namespace vq::stm32mp1
