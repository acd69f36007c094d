#include "settings/pedal_calibration.hpp"

#include "base/msgpack_support/dictionary_elements.hpp"
#include "settings/settings_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vq::odr::renderer {
namespace {

// The file's bytes, or nothing when it cannot be read or is too long.
std::optional<std::vector<std::uint8_t>> read_small_file(const std::string& path)
{
    std::vector<std::uint8_t> bytes(max_pedal_calibration_file_size + 1);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    const ssize_t count = ::read(file, bytes.data(), bytes.size());
    ::close(file);
    if (count < 0 || static_cast<std::size_t>(count) > max_pedal_calibration_file_size) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}

// Reads the file's entries into `entries`, element by element; throws on the
// first fault, keeping what was read before it.
void read_entries(const std::vector<std::uint8_t>& bytes, std::vector<pedal_calibration_entry>& entries)
{
    const msgpack::object_handle value = settings_files::unpack_first_value(bytes);
    const msgpack::object& array = value.get();
    if (array.type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    entries.resize(array.via.array.size);
    for (std::size_t i = 0; i < array.via.array.size; ++i) {
        msgpack_support::match_dictionary_elements(
            array.via.array.ptr[i], msgpack_support::dictionary_element<std::uint16_t>("min", entries[i].min),
            msgpack_support::dictionary_element<std::uint16_t>("max", entries[i].max));
    }
}

void pack_key(codec::record_packer& packer, std::string_view key)
{
    packer.pack_str(static_cast<std::uint32_t>(key.size()));
    packer.pack_str_body(key.data(), static_cast<std::uint32_t>(key.size()));
}

}  // namespace

std::vector<pedal_calibration_entry> pedal_calibration_model::entries() const
{
    const std::scoped_lock lock(mutex_);
    return entries_;
}

void pedal_calibration_model::set_entries(std::vector<pedal_calibration_entry> entries)
{
    const std::scoped_lock lock(mutex_);
    entries_ = std::move(entries);
}

std::optional<std::vector<pedal_calibration_entry>> pedal_calibration_model::set_entry(std::size_t index,
                                                                                       pedal_calibration_entry entry)
{
    const std::scoped_lock lock(mutex_);
    if (index >= entries_.size()) {
        return std::nullopt;
    }
    entries_[index] = entry;
    return entries_;
}

void pedal_calibration_model::set_observer(std::shared_ptr<observer> observer)
{
    const std::scoped_lock lock(mutex_);
    observer_ = std::move(observer);
}

void pedal_calibration_model::notify_calibrations_changed() const
{
    std::shared_ptr<observer> told;
    std::vector<pedal_calibration_entry> entries;
    {
        const std::scoped_lock lock(mutex_);
        told = observer_;
        entries = entries_;
    }
    if (told) {
        told->calibrations_changed(entries);
    }
}

std::vector<pedal_calibration_entry> load_pedal_calibrations(std::size_t pedal_count)
{
    std::vector<pedal_calibration_entry> entries;
    const std::string path = settings_files::pedal_calibration_path();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::none) {
        spdlog::info("DeviceSettings: using default pedal calibration: {} does not exist", path);
    } else if (const auto bytes = read_small_file(path); !bytes) {
        spdlog::error("cannot read {}", path);
    } else {
        try {
            read_entries(*bytes, entries);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            spdlog::error("DeviceSettings: cannot load pedal calibrations");
        }
    }
    entries.resize(pedal_count);
    return entries;
}

void pack_pedal_calibrations(codec::record_packer& packer, const std::vector<pedal_calibration_entry>& entries)
{
    packer.pack_array(static_cast<std::uint32_t>(entries.size()));
    for (const pedal_calibration_entry& entry : entries) {
        packer.pack_map(2);
        pack_key(packer, "min");
        packer.pack(entry.min);
        pack_key(packer, "max");
        packer.pack(entry.max);
    }
}

}  // namespace vq::odr::renderer
