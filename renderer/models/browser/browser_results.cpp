/*
 * Converts the browser's results, settings and whole state from and to msgpack, and replaces
 * single results in place. The functions mostly just fix the type, and the codec's templates do
 * the work for it. Reading yields device records only, while records that carry an asset can be
 * written for the device and for the host side. The converters return fresh values and leave
 * storing them to the caller; set_sound_item alone changes an existing model.
 */
#include "models/browser/browser_results.hpp"

#include "models/browser/browser_wire_forms.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::models {

using protocol::device_asset_id;
using protocol::host_models::file_asset;

// Reads filters and sounds from one object, so a caller gets both together or, if the read throws,
// neither.
device_browser_data convert_browser_data(const msgpack::object& object,
                                         const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<device_browser_data>(object, registry);
}

device_sound_results convert_sound_results(const msgpack::object& object,
                                           const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<device_sound_results>(object, registry);
}

// The record carries no position; set_sound_item takes that separately.
device_sound_item convert_sound_item(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<device_sound_item>(object, registry);
}

sound_icon convert_sound_icon(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::enum_from_symbol<sound_icon>(object, registry);
}

browser_settings convert_browser_settings(const msgpack::object& object,
                                          const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<browser_settings>(object, registry);
}

std::optional<std::int32_t> convert_sound_selection(const msgpack::object& object,
                                                    const msgpack_support::symbol_registry* registry)
{
    // Has the same type as the selected_index of the results, so the result can be assigned there
    // directly. It starts empty, and its type is what lets the codec accept nil. The argument is a
    // bare value, hence read_field and not read_record.
    std::optional<std::int32_t> selection;
    codec::read_field(object, registry, selection);
    return selection;
}

// The bodies of the three asset templates are visible in this source file alone; callers elsewhere
// link against the instantiations further down.
template <typename Asset>
void pack_browser_data(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                       const browser_data<Asset>& data)
{
    codec::write_record(packer, registry, data);
}

template <typename Asset>
void pack_sound_results(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                        const sound_results<Asset>& results)
{
    codec::write_record(packer, registry, results);
}

template <typename Asset>
void pack_sound_item(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                     const sound_item<Asset>& item)
{
    codec::write_record(packer, registry, item);
}

// No template, because the settings hold no asset and are the same type on both sides.
void pack_browser_settings(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                           const browser_settings& settings)
{
    codec::write_record(packer, registry, settings);
}

// The device's records, and the host side's.
template void pack_browser_data(codec::record_packer&, const msgpack_support::symbol_registry*,
                                const browser_data<device_asset_id>&);
// Each template needs one instantiation per asset type; a third asset type would need a line for
// each of the three.
template void pack_browser_data(codec::record_packer&, const msgpack_support::symbol_registry*,
                                const browser_data<file_asset>&);
template void pack_sound_results(codec::record_packer&, const msgpack_support::symbol_registry*,
                                 const sound_results<device_asset_id>&);
template void pack_sound_results(codec::record_packer&, const msgpack_support::symbol_registry*,
                                 const sound_results<file_asset>&);
template void pack_sound_item(codec::record_packer&, const msgpack_support::symbol_registry*,
                              const sound_item<device_asset_id>&);
template void pack_sound_item(codec::record_packer&, const msgpack_support::symbol_registry*,
                              const sound_item<file_asset>&);

bool set_sound_item(device_sound_results& results, std::int32_t position, device_sound_item item)
{
    // With three results, positions 0 to 2 pass, while -1 and 3 are refused; an empty list refuses
    // every position. The sign is tested before the cast, which would turn -1 into a huge unsigned
    // number.
    if (position < 0 || static_cast<std::size_t>(position) >= results.items.size()) {
        spdlog::warn("sound_item index out of range");
        return false;
    }
    // Overwrites the slot, so the list keeps its length and the other results their positions. The
    // selected index is not touched: if it names this position, it now selects the new item. No
    // observer is told from here.
    results.items[static_cast<std::size_t>(position)] = std::move(item);
    return true;
}

}  // namespace vq::odr::models
