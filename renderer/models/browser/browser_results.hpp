#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/browser/browser_filters.hpp"
#include "models/codec/record_packer.hpp"
#include "models/identifiers/identifiers.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The presets that match the browser's filters, the browser's switches and
// the whole browser state, as the agent sends them with
// "client_instance_browser_set_data_model", "..._set_sounds",
// "..._set_sound_selection", "..._set_sound_item" and "..._set_settings".
namespace vq::odr::models {

enum class sound_icon : std::uint8_t { keyboard, multi };

// One preset; travels with its keys in the order name, icon, asset_image,
// is_user_saved, is_favorite, identifier.
template <typename Asset>
struct sound_item {
    std::string name;
    // The host's id of the preset.
    std::int64_t identifier = 0;
    std::optional<Asset> asset_image;
    std::optional<sound_icon> icon;
    bool is_user_saved = false;
    bool is_favorite = false;

    friend bool operator==(const sound_item&, const sound_item&) = default;
};

template <typename Asset>
struct sound_results {
    std::vector<sound_item<Asset>> items;
    // Stored as received: not checked against the items (see item_at).
    std::optional<std::int32_t> selected_index;

    friend bool operator==(const sound_results&, const sound_results&) = default;
};

struct browser_settings {
    // The selected preset is played for preview.
    bool prehear_enabled = false;
    bool quickbrowse_enabled = false;
    // Preset names are read out.
    bool speak_preset_enabled = false;
    bool reset_filters_enabled = false;

    friend bool operator==(const browser_settings&, const browser_settings&) = default;
};

template <typename Asset>
struct browser_data {
    browser_filters<Asset> filters;
    sound_results<Asset> sounds;

    friend bool operator==(const browser_data&, const browser_data&) = default;
};

using device_sound_item = sound_item<protocol::device_asset_id>;
using device_sound_results = sound_results<protocol::device_asset_id>;
using device_browser_data = browser_data<protocol::device_asset_id>;

// With a registry keys, names, texts and the icon may also be registry ids.
device_browser_data convert_browser_data(const msgpack::object& object,
                                         const msgpack_support::symbol_registry* registry);
device_sound_results convert_sound_results(const msgpack::object& object,
                                           const msgpack_support::symbol_registry* registry);
device_sound_item convert_sound_item(const msgpack::object& object, const msgpack_support::symbol_registry* registry);
sound_icon convert_sound_icon(const msgpack::object& object, const msgpack_support::symbol_registry* registry);
browser_settings convert_browser_settings(const msgpack::object& object,
                                          const msgpack_support::symbol_registry* registry);
// The argument of "client_instance_browser_set_sound_selection": nil or a
// signed 32-bit index.
std::optional<std::int32_t> convert_sound_selection(const msgpack::object& object,
                                                    const msgpack_support::symbol_registry* registry);

template <typename Asset>
void pack_browser_data(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                       const browser_data<Asset>& data);
template <typename Asset>
void pack_sound_results(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                        const sound_results<Asset>& results);
template <typename Asset>
void pack_sound_item(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                     const sound_item<Asset>& item);
void pack_browser_settings(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                           const browser_settings& settings);

// Replaces the result at `position`. A position outside the results is
// logged at warning level ("sound_item index out of range") and changes
// nothing; returns whether the item was taken.
bool set_sound_item(device_sound_results& results, std::int32_t position, device_sound_item item);

}  // namespace vq::odr::models
