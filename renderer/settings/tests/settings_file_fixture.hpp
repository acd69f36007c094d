#pragma once

#include "models/settings/abstract_device_specific_settings.hpp"
#include "models/testing/msgpack_literal.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the settings file tests share: files as byte vectors built from
// msgpack literals, and the board's registry folder.
namespace vq::odr::renderer::testing {

using models::testing::bytes;
using models::testing::msgpack_literal;

// The factory defaults and the keyboard's four pedals.
class factory_device_settings final : public AbstractDeviceSpecificSettings {
public:
    odr::pmx::settings::settings_model_data default_settings() const override;
    vq::symbol pedal_symbol(std::uint32_t index) const override;
    std::optional<std::uint8_t> pedal_index(vq::symbol pedal) const override;
    std::uint8_t pedal_count() const override { return 4; }
};

// An array or a map of any length, from literals.
msgpack_literal array_of(const std::vector<msgpack_literal>& elements);
struct map_entry {
    std::string key;
    msgpack_literal value;
};
msgpack_literal map_of(const std::vector<map_entry>& entries);

// The top-level entries of a settings record as the codec writes it.
std::vector<map_entry> settings_entries(const odr::pmx::settings::settings_model_data& settings);
// The entries with `key`'s value replaced (appended when it is not there).
std::vector<map_entry> with(std::vector<map_entry> entries, const std::string& key, const msgpack_literal& value);
std::vector<map_entry> without(std::vector<map_entry> entries, const std::string& key);

// Files below the board root.
void write_registry_file(std::string_view name, const bytes& contents);
std::optional<bytes> read_registry_file(std::string_view name);
void remove_registry_files();

}  // namespace vq::odr::renderer::testing
