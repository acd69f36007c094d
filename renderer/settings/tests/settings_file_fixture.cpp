/*
 * Builds msgpack contents for the settings tests and writes, reads and removes files in the
 * registry folder below the board root. Arrays and maps are joined from values that are already
 * encoded: a header with the count, then the encoded parts. A settings record can be packed, split
 * into its top-level entries, edited with with() and without() and joined again by map_of(), so a
 * test changes one key and keeps the rest as the codec writes it.
 */
#include "settings/tests/settings_file_fixture.hpp"

#include "models/testing/written.hpp"
#include "vqcore/board_root.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

namespace vq::odr::renderer::testing {
namespace {

// The place in this list is the pedal's index in both directions, so the order matters.
// pedal_count() returns its 4 separately and has to agree with the length.
const std::vector<std::string_view> pedal_names{"PedalSustain", "PedalExpression", "PedalAssign1", "PedalAssign2"};

std::string registry_path(std::string_view name)
{
    return vq::os::board_path("/vq/registry/" + std::string(name));
}

// `header` packs the count alone and the parts are appended as they are. The caller must pass as
// many parts as the count needs, two for each entry of a map, as nothing here compares them.
template <typename Header>
msgpack_literal with_header(Header header, const std::vector<bytes>& parts)
{
    msgpack::sbuffer buffer;
    msgpack::packer packer(buffer);
    header(packer);
    bytes encoded(buffer.data(), buffer.data() + buffer.size());
    for (const bytes& part : parts) {
        encoded.insert(encoded.end(), part.begin(), part.end());
    }
    return msgpack_literal::raw(encoded);
}

}  // namespace

odr::pmx::settings::settings_model_data factory_device_settings::default_settings() const
{
    return odr::pmx::settings::make_default_settings_model_data();
}

vq::symbol factory_device_settings::pedal_symbol(std::uint32_t index) const
{
    // An index past the list gives a default-constructed symbol.
    return index < pedal_names.size() ? vq::symbol(pedal_names[index]) : vq::symbol();
}

std::optional<std::uint8_t> factory_device_settings::pedal_index(vq::symbol pedal) const
{
    const auto found = std::find(pedal_names.begin(), pedal_names.end(), pedal.view());
    if (found == pedal_names.end()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(found - pedal_names.begin());
}

msgpack_literal array_of(const std::vector<msgpack_literal>& elements)
{
    std::vector<bytes> parts;
    for (const auto& element : elements) {
        parts.push_back(element.encoded());
    }
    return with_header([&](auto& packer) { packer.pack_array(static_cast<std::uint32_t>(elements.size())); },
                       parts);
}

msgpack_literal map_of(const std::vector<map_entry>& entries)
{
    std::vector<bytes> parts;
    for (const auto& entry : entries) {
        // Each entry adds two parts, its key before its value. Order and repeated keys are kept,
        // which lets a test write the same key twice.
        parts.push_back(msgpack_literal(std::string_view(entry.key)).encoded());
        parts.push_back(entry.value.encoded());
    }
    return with_header([&](auto& packer) { packer.pack_map(static_cast<std::uint32_t>(entries.size())); }, parts);
}

std::vector<map_entry> settings_entries(const odr::pmx::settings::settings_model_data& settings)
{
    const bytes encoded =
        models::testing::written([&](auto& packer) { odr::pmx::settings::pack_settings_model_data(packer, settings); });
    // The handle owns the memory that the entries point into, so it has to outlive the loop.
    const auto handle = msgpack_literal::raw(encoded).unpacked();
    std::vector<map_entry> entries;
    for (const auto& entry : std::span(handle.get().via.map.ptr, handle.get().via.map.size)) {
        // Packed again: floats stay float 32, texts str.
        msgpack::sbuffer value;
        msgpack::pack(value, entry.val);
        entries.push_back({entry.key.as<std::string>(), msgpack_literal::raw(bytes(value.data(), value.data() + value.size()))});
    }
    return entries;
}

// Works on a copy, so the caller's list stays as it is. The first entry with the key is changed in
// place and the key order is kept.
std::vector<map_entry> with(std::vector<map_entry> entries, const std::string& key, const msgpack_literal& value)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
    if (found == entries.end()) {
        entries.push_back({key, value});
    } else {
        found->value = value;
    }
    return entries;
}

std::vector<map_entry> without(std::vector<map_entry> entries, const std::string& key)
{
    // Removes each entry with this key; when there is none, the list comes back unchanged.
    std::erase_if(entries, [&](const auto& e) { return e.key == key; });
    return entries;
}

void write_registry_file(std::string_view name, const bytes& contents)
{
    const std::filesystem::path path = registry_path(name);
    // remove_registry_files() takes the folder away too, so it is created again before writing.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on return.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
}

std::optional<bytes> read_registry_file(std::string_view name)
{
    std::ifstream in(registry_path(name), std::ios::binary);
    // An absent file gives nullopt, while an empty one gives an empty vector, so tests can tell
    // them apart.
    if (!in) {
        return std::nullopt;
    }
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void remove_registry_files()
{
    // Removing a folder that does not exist is not an error here, so this may be called at any
    // time.
    std::filesystem::remove_all(vq::os::board_path("/vq/registry"));
}

}  // namespace vq::odr::renderer::testing
