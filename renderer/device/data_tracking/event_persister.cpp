#include "device/data_tracking/event_persister.hpp"

#include "base/msgpack_support/size_prefixed_buffer.hpp"
#include "models/codec/record_packer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <msgpack.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <future>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace vq::odr::renderer::detail {
namespace {

constexpr std::string_view file_prefix = "data_tracking_";
constexpr std::string_view file_suffix = ".tmp";
// Numbers of up to nine digits; names are written with at least three.
constexpr std::size_t max_number_digits = 9;
constexpr std::size_t first_encode_capacity = 8192;
constexpr std::size_t unpacker_buffer = 64 * 1024;
constexpr std::size_t max_value_depth = protocol::max_property_value_depth + 1;

std::optional<unsigned> stored_file_number(std::string_view name)
{
    if (!name.starts_with(file_prefix) || !name.ends_with(file_suffix)) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(file_prefix.size(), name.size() - file_prefix.size() - file_suffix.size());
    if (digits.size() < 3 || digits.size() > max_number_digits ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    unsigned number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

std::string key_text(const msgpack::object& key)
{
    if (key.type == msgpack::type::STR) {
        return std::string(key.via.str.ptr, key.via.str.size);
    }
    std::ostringstream text;
    text << key;
    return text.str();
}

protocol::data_tracking_event convert_event(const msgpack::object& object)
{
    if (object.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    protocol::data_tracking_event event;
    bool name = false;
    bool value = false;
    bool extra_values = false;
    for (const msgpack::object_kv& entry : std::span(object.via.map.ptr, object.via.map.size)) {
        const std::string key = key_text(entry.key);
        if (entry.key.type != msgpack::type::STR) {
            spdlog::warn("match_dictionary_elements: unexpected key found: {}", key);
        } else if (key == "name") {
            if (entry.val.type != msgpack::type::STR && entry.val.type != msgpack::type::BIN) {
                throw msgpack::type_error();
            }
            event.name = entry.val.as<std::string>();
            name = true;
        } else if (key == "value") {
            protocol::convert_property_value(entry.val, event.value);
            value = true;
        } else if (key == "extra_values") {
            if (entry.val.type != msgpack::type::MAP) {
                throw msgpack::type_error();
            }
            protocol::property_value values;
            protocol::convert_property_value(entry.val, values);
            event.extra_values = std::move(std::get<protocol::property_map>(values.value));
            extra_values = true;
        } else {
            spdlog::warn("match_dictionary_elements: unexpected key found: {}", key);
        }
    }
    for (const auto& [found, key] : {std::pair{name, "name"}, {value, "value"}, {extra_values, "extra_values"}}) {
        if (!found) {
            spdlog::warn("match_dictionary_elements: expected key missing: {}", key);
        }
    }
    return event;
}

class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    ~file_descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// The current file. The dispatcher's jobs use it one at a time; the lock
// keeps a forced close from the calling thread off a job still running.
struct event_persister::output_file {
    std::mutex mutex;
    int fd = -1;
    std::int64_t position = 0;

    ~output_file() { close(); }

    void close()
    {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

    void open(const std::filesystem::path& folder)
    {
        const std::lock_guard lock(mutex);
        try {
            std::filesystem::create_directories(folder);
            const auto stored = list_tmp_files(folder);
            if (stored.size() >= max_file_count) {
                spdlog::warn("data_tracking_event_persister: Maximum file count {} exceeded", max_file_count);
                return;
            }
            const unsigned number = stored.empty() ? 0 : stored.back().number + 1;
            const std::filesystem::path path = folder / fmt::format("data_tracking_{:03}.tmp", number);
            close();
            // Never an existing file, never through a link.
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            position = 0;
            if (fd < 0) {
                spdlog::error("data_tracking_event_persister: Could not open file \"{}\"", path.string());
            } else {
                spdlog::info("data_tracking_event_persister: Opened file stream for persistence \"{}\"",
                             path.string());
            }
        } catch (const std::exception& error) {
            spdlog::error("data_tracking_event_persister: Could not open output stream in \"{}\", {}",
                          folder.string(), error.what());
        }
    }

    void write(const protocol::data_tracking_event& event)
    {
        const std::lock_guard lock(mutex);
        if (fd < 0) {
            spdlog::warn("data_tracking_event_persister: Output stream must be open before event can be written");
            return;
        }
        if (position >= max_file_size) {
            spdlog::warn("data_tracking_event_persister max file size {} exceeded", max_file_size);
            return;
        }
        try {
            const std::vector<std::byte> bytes = encode_event(event);
            std::span<const std::byte> rest(bytes);
            while (!rest.empty()) {
                const ssize_t written = ::write(fd, rest.data(), rest.size());
                if (written < 0 && errno == EINTR) {
                    continue;
                }
                if (written <= 0) {
                    throw std::system_error(written < 0 ? errno : EIO, std::system_category());
                }
                rest = rest.subspan(static_cast<std::size_t>(written));
                position += written;
            }
        } catch (const std::exception& error) {
            spdlog::error("data_tracking_event_persister: Could not store event, {}", error.what());
            close();
        }
    }
};

event_persister::event_persister(std::filesystem::path folder, std::shared_ptr<abstract_dispatcher> dispatcher)
    : folder_(std::move(folder)), dispatcher_(std::move(dispatcher)), output_(std::make_shared<output_file>())
{
}

event_persister::~event_persister()
{
    close_output_stream();
}

void event_persister::open_output_stream()
{
    closed_ = false;
    dispatcher_->post([output = output_, folder = folder_] { output->open(folder); });
}

void event_persister::close_output_stream()
{
    if (closed_) {
        spdlog::debug("data_tracking_event_persister: Ignoring request to close output stream as already closed");
        return;
    }
    closed_ = true;
    if (dispatcher_->runs_jobs_here()) {
        const std::lock_guard lock(output_->mutex);
        output_->close();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + close_wait;
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    dispatcher_->post([output = output_, closed] {
        {
            const std::lock_guard lock(output->mutex);
            output->close();
        }
        closed->set_value();
    });
    closed.reset();
    if (done.wait_until(deadline) == std::future_status::timeout) {
        spdlog::error("data_tracking_event_persister: Force closing the output file stream as dispatcher timed out");
    }
    // Also when the dispatcher dropped the job without running it.
    const std::lock_guard lock(output_->mutex);
    output_->close();
}

void event_persister::enqueue_event(protocol::data_tracking_event&& event)
{
    dispatcher_->post([output = output_, event = std::move(event)] { output->write(event); });
}

void event_persister::delete_tmp_files()
{
    close_output_stream();
    for (const auto& file : list_tmp_files(folder_)) {
        remove_tmp_file(file.path);
    }
}

void event_persister::remove_tmp_file(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
        spdlog::error("data_tracking_event_persister: Could not delete tmp file: {}, {}", path.string(),
                      error.message());
    } else {
        spdlog::debug("data_tracking_event_persister: Deleting tmp file: {}", path.string());
    }
}

bool event_persister::hand_over_oldest_file(const event_taker& take)
{
    const auto files = list_tmp_files(folder_);
    if (files.empty()) {
        return false;
    }
    const auto events = read_events_from_file(files.front().path);
    if (!events.empty() && !take(events)) {
        return false;
    }
    remove_tmp_file(files.front().path);
    return true;
}

std::vector<event_persister::stored_file> event_persister::list_tmp_files(const std::filesystem::path& folder)
{
    std::vector<stored_file> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(std::filesystem::absolute(folder, error), error), end;
         !error && entry != end; entry.increment(error)) {
        const auto number = stored_file_number(entry->path().filename().native());
        std::error_code status_error;
        if (number && entry->symlink_status(status_error).type() == std::filesystem::file_type::regular) {
            files.push_back({*number, entry->path()});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const stored_file& a, const stored_file& b) { return a.number < b.number; });
    return files;
}

std::vector<protocol::data_tracking_event> event_persister::read_events_from_file(const std::filesystem::path& path)
{
    std::vector<protocol::data_tracking_event> events;
    const file_descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        return events;
    }
    // No element count or length can exceed the file's bytes.
    const auto bound = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    msgpack::unpacker unpacker(nullptr, nullptr, unpacker_buffer,
                               msgpack::unpack_limit(bound, bound, bound, bound, bound, max_value_depth));
    try {
        for (;;) {
            unpacker.reserve_buffer(read_chunk);
            const ssize_t count = ::read(file.get(), unpacker.buffer(), read_chunk);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                throw std::system_error(errno, std::system_category());
            }
            unpacker.buffer_consumed(static_cast<std::size_t>(count));
            msgpack::object_handle handle;
            while (unpacker.next(handle)) {
                events.push_back(convert_event(handle.get()));
            }
            if (count == 0) {
                break;
            }
        }
    } catch (const std::exception& error) {
        spdlog::error("data_tracking_event_persister: Could not unpack data from file \"{}\", {}", path.string(),
                      error.what());
    }
    return events;
}

std::vector<std::byte> event_persister::encode_event(const protocol::data_tracking_event& event)
{
    msgpack_support::size_prefixed_buffer buffer(first_encode_capacity);
    codec::record_packer packer(buffer);
    protocol::pack_data_tracking_event(packer, nullptr, event);
    const auto payload = buffer.payload();
    return {payload.data, payload.data + payload.size};
}

}  // namespace vq::odr::renderer::detail
