#include "settings/user_settings_file.hpp"

#include "base/util/environment.hpp"
#include "board/files/file_helpers.hpp"
#include "settings/settings_files.hpp"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

using odr::pmx::settings::settings_model_data;

void restore_defaults(settings_model_data& record, const AbstractDeviceSpecificSettings& device)
{
    spdlog::trace("restoring default settings");
    record = device.default_settings();
}

// Keeps the bytes of a file that failed to load beside it, before the first
// save replaces the file with the defaults.
void keep_aside(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string copy = path + ".bad";
    if (vq::stm32mp1::safe_write_file(copy.c_str(), bytes.data(), bytes.size())) {
        spdlog::error("DeviceSettings: the user data that failed to load is kept in {}", copy);
    }
}

// The number of templates the file lists, read or not.
std::size_t templates_listed(const msgpack::object& file)
{
    if (file.type != msgpack::type::MAP) {
        return 0;
    }
    for (const msgpack::object_kv& entry : std::span(file.via.map.ptr, file.via.map.size)) {
        if (entry.key.type == msgpack::type::STR && entry.key.as<std::string_view>() == "midi_templates" &&
            entry.val.type == msgpack::type::ARRAY) {
            return entry.val.via.array.size;
        }
    }
    return 0;
}

}  // namespace

void load_user_settings(settings_model_data& record, const AbstractDeviceSpecificSettings& device)
{
    if (vq::util::getenv_flag("TARN_DEFAULT_SETTINGS")) {
        restore_defaults(record, device);
        return;
    }
    const std::string path = settings_files::user_data_path();
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        if (!std::filesystem::exists(std::filesystem::status(path))) {
            spdlog::info("DeviceSettings: using default user data: {} does not exist", path);
            restore_defaults(record, device);
            return;
        }
        bytes = vq::stm32mp1::read_file_to_byte_array(path.c_str());
        if (!bytes) {
            restore_defaults(record, device);
            return;
        }
        const msgpack::object_handle value = settings_files::unpack_first_value(*bytes);
        // Read into fresh records (the nested aftertouch record too); the
        // keys that the file holds then replace those of `record`.
        settings_model_data loaded = record;
        odr::pmx::settings::convert_settings_update(value.get()).apply_to(loaded);
        if (loaded.is_valid()) {
            // A template the reader left out would be lost at the next save.
            if (loaded.midi_templates.size() < templates_listed(value.get())) {
                keep_aside(path, *bytes);
            }
            record = std::move(loaded);
            return;
        }
        spdlog::error("DeviceSettings:loadSettings: user data corrupt, restoring default");
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        spdlog::error("DeviceSettings: cannot load user data");
        spdlog::debug("DeviceSettings: {}", error.what());
    }
    if (bytes) {
        keep_aside(path, *bytes);
    }
    restore_defaults(record, device);
}

}  // namespace vq::odr::renderer
