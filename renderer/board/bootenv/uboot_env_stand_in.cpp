/*
 * Keeps the environment in a text file and lends it out to one session at a time. open() takes the
 * lock, parses the file and moves lock and keys into the session. set() changes only that copy,
 * and store() writes the whole copy back. The static write() and keys() go to the file without the
 * lock.
 */
#include "board/bootenv/uboot_env_stand_in.hpp"

#include "vqcore/board_root.hpp"
#include "board/files/file_helpers.hpp"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vq::stm32mp1::testing {
namespace {

using keys_type = uboot_env_stand_in::keys_type;

std::string file_path()
{
    return os::board_path(uboot_env_stand_in::board_file);
}

// The keys of the file's "key=value" lines; nothing, with the line's number
// in `bad_line`, when a line is not of that form.
std::optional<keys_type> parse(std::string_view text, std::size_t& bad_line)
{
    keys_type keys;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack its line break. npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        // Refuses an empty key and a line without '=', which includes a blank line.
        if (equals == 0 || equals == std::string_view::npos) {
            bad_line = number;
            return std::nullopt;
        }
        // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". For a repeated key
        // the last line wins.
        keys[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    return keys;
}

std::string format(const keys_type& keys)
{
    std::string text;
    for (const auto& [key, value] : keys) {
        text.append(key).append(1, '=').append(value).append(1, '\n');
    }
    return text;
}

// An empty key set still goes through the write: an empty file is an environment without keys,
// whereas a missing one is no environment.
bool store_keys(const keys_type& keys)
{
    const std::string text = format(keys);
    return safe_write_file(file_path().c_str(), text.data(), text.size());
}

// The file's keys; nothing after logging why when it cannot be read or parsed.
std::optional<keys_type> load_keys()
{
    const std::string path = file_path();
    const auto bytes = read_file_to_byte_array(path.c_str());
    if (!bytes) {
        return std::nullopt;
    }
    std::size_t bad_line = 0;
    auto keys = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), bad_line);
    if (!keys) {
        spdlog::error("uboot_env_stand_in: line {} of {} is not key=value", bad_line, path);
    }
    return keys;
}

class stand_in_session final : public uboot_env_session {
public:
    stand_in_session(std::unique_lock<std::mutex> lock, keys_type keys) : lock_(std::move(lock)), keys_(std::move(keys))
    {
    }

    int set(const char* key, const char* value) override
    {
        const std::string_view name(key);
        // Checked before anything changes, so a refused call leaves the keys alone. A value may
        // hold '=', because parsing splits at the first one.
        if (name.empty() || name.find_first_of("=\n") != std::string_view::npos ||
            std::string_view(value).find('\n') != std::string_view::npos) {
            return -EINVAL;
        }
        keys_[std::string(name)] = value;
        return 0;
    }

    int store() override { return store_keys(keys_) ? 0 : -EIO; }

private:
    std::unique_lock<std::mutex> lock_;
    keys_type keys_;
};

}  // namespace

uboot_env_stand_in::uboot_env_stand_in()
{
    detail::install_uboot_env_storage(this);
}

uboot_env_stand_in::~uboot_env_stand_in()
{
    detail::install_uboot_env_storage(nullptr);
}

void uboot_env_stand_in::write(const keys_type& keys)
{
    if (!store_keys(keys)) {
        throw std::runtime_error("uboot_env_stand_in: cannot write " + file_path());
    }
}

uboot_env_stand_in::keys_type uboot_env_stand_in::keys()
{
    // A missing file means no keys here, while open() treats it as a failure.
    if (!std::filesystem::exists(file_path())) {
        return {};
    }
    auto keys = load_keys();
    if (!keys) {
        throw std::runtime_error("uboot_env_stand_in: " + file_path() + " is not an environment");
    }
    return *keys;
}

std::unique_ptr<uboot_env_session> uboot_env_stand_in::open()
{
    // Locked before the file is read: otherwise two openers could start from the same keys and the
    // later store would drop the earlier one's change. A failed load releases the lock on return.
    // The mutex is not recursive, so a thread must close its session before it opens another.
    std::unique_lock lock(mutex_);
    auto keys = load_keys();
    if (!keys) {
        return nullptr;
    }
    return std::make_unique<stand_in_session>(std::move(lock), std::move(*keys));
}

}  // namespace vq::stm32mp1::testing
