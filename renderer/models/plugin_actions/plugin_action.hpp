#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"
#include "models/connection/device_property_value.hpp"
#include "models/fluxplay/device_owned_viewstate.hpp"
#include "models/fluxplay/engine_actions.hpp"
#include "models/identifiers/identifiers.hpp"
#include "models/parameters/view_state.hpp"

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <variant>

// What the user did on the device that the agent carries out in the plug-in,
// the browser or the DAW: the action of the notification "plugin_action".
namespace vq::odr::protocol {

// The kinds, in the order of the action's alternatives.
enum class plugin_action_kind : std::uint8_t {
    browser_toggle_filter_favorite_presets,
    browser_toggle_filter_user_presets,
    browser_toggle_favorite,
    browser_quick_browse,
    browser_toggle_speak_preset,
    browser_toggle_prehear,
    browser_load,
    browser_load_previous_sound,
    browser_load_next_sound,
    browser_reset_filters,
    browser_navigate_brand,
    browser_navigate_filetype,
    browser_navigate_product,
    browser_navigate_bank,
    browser_navigate_subbank,
    browser_navigate_type,
    browser_navigate_subtype,
    browser_navigate_character,
    browser_navigate_sound,
    plugin_parameter_value_set,
    plugin_parameter_value_change,
    plugin_parameter_erp_touched,
    plugin_parameter_set_page_index,
    daw_set_tempo,
    daw_tap_tempo,
    daw_play,
    daw_restart,
    daw_stop,
    daw_record,
    daw_metro,
    daw_loop,
    daw_count_in,
    daw_undo,
    daw_redo,
    daw_quantize,
    daw_quantize_half,
    plugin_chain_navigate,
    plugin_chain_entry_move,
    plugin_chain_entry_bypass,
    plugin_chain_entry_remove,
    master_volume_change,
    fluxplay_arp_engine_change,
    fluxplay_arp_engine_trigger,
    fluxplay_scale_engine_change,
    fluxplay_device_owned_viewstate_changed,
};

inline constexpr std::size_t plugin_action_kind_count = 45;

// The engine changes and triggers by their names in the host protocol.
using fluxplay_arp_engine_action = models::arp_engine_parameter;
using fluxplay_arp_engine_trigger = models::arp_engine_trigger;
using fluxplay_scale_engine_action = models::scale_engine_parameter;

// Which alternative of the value goes with which engine change is the
// choice of the client that builds the action.
using plugin_action_value = device_property_value;

namespace detail {

// A value of the type that an action of `Kind` carries.
template <plugin_action_kind Kind>
auto plugin_action_value_of()
{
    using enum plugin_action_kind;
    constexpr auto in = [](plugin_action_kind first, plugin_action_kind last) { return Kind >= first && Kind <= last; };
    if constexpr (Kind == browser_toggle_favorite || in(browser_load, browser_load_next_sound) ||
                  Kind == daw_tap_tempo) {
        return std::int64_t{};
    } else if constexpr (in(browser_navigate_brand, browser_navigate_sound) || Kind == plugin_chain_navigate) {
        return std::int32_t{};
    } else if constexpr (in(plugin_parameter_value_set, plugin_parameter_value_change)) {
        return std::pair<parameter_id, float>{parameter_id(0), 0.0F};
    } else if constexpr (Kind == plugin_parameter_erp_touched) {
        return std::pair<parameter_id, bool>{parameter_id(0), false};
    } else if constexpr (Kind == plugin_parameter_set_page_index) {
        return models::view_address{};
    } else if constexpr (Kind == daw_set_tempo || Kind == master_volume_change) {
        return float{};
    } else if constexpr (Kind == plugin_chain_entry_move) {
        return std::pair<std::int32_t, boost::uuids::uuid>{};
    } else if constexpr (in(plugin_chain_entry_bypass, plugin_chain_entry_remove)) {
        return boost::uuids::uuid{};
    } else if constexpr (Kind == fluxplay_arp_engine_change) {
        return std::pair<fluxplay_arp_engine_action, plugin_action_value>{};
    } else if constexpr (Kind == fluxplay_arp_engine_trigger) {
        return std::tuple<protocol::fluxplay_arp_engine_trigger>{};
    } else if constexpr (Kind == fluxplay_scale_engine_change) {
        return std::pair<fluxplay_scale_engine_action, plugin_action_value>{};
    } else if constexpr (Kind == fluxplay_device_owned_viewstate_changed) {
        return std::tuple<models::fluxplay_device_owned_viewstate>{};
    } else {
        return std::monostate{};
    }
}

}  // namespace detail

// One action of kind `Kind` with its value; for example
//   plugin_action_of<plugin_action_kind::browser_load>{-1}
//   plugin_action_of<plugin_action_kind::plugin_parameter_value_set>{{parameter_id(300), 0.5F}}
template <plugin_action_kind Kind>
struct plugin_action_of {
    static constexpr plugin_action_kind kind = Kind;
    decltype(detail::plugin_action_value_of<Kind>()) value;

    friend bool operator==(const plugin_action_of&, const plugin_action_of&) = default;
};

namespace detail {

template <std::size_t... Kind>
std::variant<plugin_action_of<static_cast<plugin_action_kind>(Kind)>...> plugin_action_alternatives(
    std::index_sequence<Kind...>);

}  // namespace detail

// One of the 45 kinds; the alternative's index is its kind.
using plugin_action =
    decltype(detail::plugin_action_alternatives(std::make_index_sequence<plugin_action_kind_count>()));

// Appends the kind's name alone: with a registry its symbol (the registry id
// when registered, else the text), without one the text.
void pack_plugin_action_kind(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                             plugin_action_kind kind);

// Appends the action as a map of one entry: the kind's name, then its value.
// With a registry the names (the kind, engine changes and triggers, the view
// state's and the view address's keys and names) go as registry ids where the
// registry has them, else as text; without one always as text.
void pack_plugin_action(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                        const plugin_action& action);

}  // namespace vq::odr::protocol
