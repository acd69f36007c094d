#include "board/versions/version_files.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"

#include <fcntl.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace vq::stm32mp1 {
namespace {

bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

small_text trimmed(const small_text& text)
{
    std::string_view view(text.data(), text.size());
    while (!view.empty() && is_c_space(view.back())) {
        view.remove_suffix(1);
    }
    while (!view.empty() && is_c_space(view.front())) {
        view.remove_prefix(1);
    }
    return small_text(view.data(), view.size());
}

std::optional<small_text> read_text(const char* path)
{
    auto& calls = os::sys();
    const int fd = calls.open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::array<char, small_text::static_capacity + 1> buffer{};
    const ssize_t count = calls.read(fd, buffer.data(), buffer.size());
    calls.close(fd);
    if (count < 0) {
        return std::nullopt;
    }
    std::string_view bytes(buffer.data(), static_cast<size_t>(count));
    if (!bytes.empty() && bytes.back() == '\0') {
        bytes.remove_suffix(1);
    }
    if (bytes.size() > small_text::static_capacity) {
        return std::nullopt;
    }
    return small_text(bytes.data(), bytes.size());
}

}  // namespace

std::uint16_t firmware_update_flags::to_word() const
{
    return static_cast<std::uint16_t>((boot_image ? 0x100 : 0) | (coprocessor ? 1 : 0));
}

firmware_update_flags firmware_update_flags::from_word(std::uint16_t word)
{
    return firmware_update_flags{(word & 0xFF) != 0, (word >> 8) != 0};
}

optional_small_text read_text_file(const char* path)
{
    auto text = read_text(path);
    if (!text) {
        spdlog::error("cannot read {}", path);
    }
    return text;
}

bool version_file_differs(const char* path, const small_text& current)
{
    const auto recorded = read_text_file(path);
    return !recorded || *recorded != current;
}

firmware_update_flags check_firmware_versions()
{
    const auto current = read_text_file(os::board_path(lumeros_version_file).c_str());
    if (!current) {
        spdlog::critical("cannot find lumeros version file");
        return firmware_update_flags{true, true};
    }
    firmware_update_flags flags;
    flags.coprocessor = version_file_differs(os::board_path(coprocessor_version_record).c_str(), *current);
    flags.boot_image = version_file_differs(os::board_path(boot_image_version_record).c_str(), *current);
    return flags;
}

optional_small_text lumeros_version()
{
    auto text = read_text_file(os::board_path(lumeros_version_file).c_str());
    if (!text) {
        return text;
    }
    auto version = trimmed(*text);
    std::replace(version.begin(), version.end(), '\n', '-');
    return version;
}

optional_small_text coprocessor_firmware_version()
{
    auto text = read_text_file(os::board_path(coprocessor_firmware_version_file).c_str());
    if (!text) {
        return text;
    }
    return trimmed(*text);
}

const optional_small_text& cached_lumeros_version()
{
    static const optional_small_text version = lumeros_version();
    return version;
}

const optional_small_text& cached_coprocessor_firmware_version()
{
    static const optional_small_text version = coprocessor_firmware_version();
    return version;
}

void factory_test_remove_coprocessor_version_file()
{
    std::error_code error;
    std::filesystem::remove(os::board_path(coprocessor_version_record), error);
    if (error) {
        spdlog::error("factory_test_remove_coprocessor_version_file: failed {}", error.message());
    }
}

}  // namespace vq::stm32mp1
