/*
 * Writes a plugin_action, or its kind alone, as MessagePack. The action's alternative decides the
 * name, and the field_codec specialization writes the value which that kind carries. The name
 * tables and the codec are template specializations, so they have to stand before the pack
 * functions whose calls instantiate them. Both functions use the same table of kinds, so a kind
 * has the same name alone and inside an action.
 */
#include "models/plugin_actions/plugin_action.hpp"

#include "models/codec/record_codec.hpp"
#include "models/fluxplay/device_owned_viewstate_wire_form.hpp"

#include <type_traits>

namespace vq::odr::codec {

using namespace protocol;

template <>
struct alternative_names<plugin_action> {
    // Indexed by the kind's numeric value: browser_load is 6 and has the seventh name here. A kind
    // inserted into the enum needs its name at the same place and a higher
    // plugin_action_kind_count, or the kinds after it go out under a neighbour's name.
    static constexpr name_list<plugin_action_kind_count> names{
        "browser_toggle_filter_favorite_presets",
        "browser_toggle_filter_user_presets",
        "browser_toggle_favorite",
        "browser_quick_browse",
        "browser_toggle_speak_preset",
        "browser_toggle_prehear",
        "browser_load",
        "browser_load_previous_sound",
        "browser_load_next_sound",
        "browser_reset_filters",
        "browser_navigate_brand",
        "browser_navigate_filetype",
        "browser_navigate_product",
        "browser_navigate_bank",
        "browser_navigate_subbank",
        "browser_navigate_type",
        "browser_navigate_subtype",
        "browser_navigate_character",
        "browser_navigate_sound",
        "plugin_parameter_value_set",
        "plugin_parameter_value_change",
        "plugin_parameter_erp_touched",
        "plugin_parameter_set_page_index",
        "daw_set_tempo",
        "daw_tap_tempo",
        "daw_play",
        "daw_restart",
        "daw_stop",
        "daw_record",
        "daw_metro",
        "daw_loop",
        "daw_count_in",
        "daw_undo",
        "daw_redo",
        "daw_quantize",
        "daw_quantize_half",
        "plugin_chain_navigate",
        "plugin_chain_entry_move",
        "plugin_chain_entry_bypass",
        "plugin_chain_entry_remove",
        "master_volume_change",
        "fluxplay_arp_engine_change",
        "fluxplay_arp_engine_trigger",
        "fluxplay_scale_engine_change",
        "fluxplay_device_owned_viewstate_changed",
    };
};

template <>
struct enum_names<fluxplay_arp_engine_action> {
    // The type is an alias of models::arp_engine_parameter, so this table names that enum's
    // values, and a second enum_names for it in the same translation unit would be a redefinition.
    static constexpr name_list<20> names{
        "enabled",
        "engine_mode",
        "arp_type_selected",
        "arp_rate_selected",
        "arp_sequence_selected",
        "arp_swing_change_by",
        "arp_octaves_selected",
        "arp_dynamic_change_by",
        "arp_gate_change_by",
        "arp_retrigger_selected",
        "arp_repeat_selected",
        "arp_offset_selected",
        "arp_inversion_selected",
        "arp_min_key_change",
        "arp_max_key_change",
        "arp_hold_changed",
        "note_repeat_rate_selected",
        "note_repeat_swing_change_by",
        "note_repeat_gate_change_by",
        "note_repeat_hold_changed",
    };
};

template <>
struct enum_names<fluxplay_arp_engine_trigger> {
    static constexpr name_list<5> names{"arp_shortcut_0_triggered", "arp_shortcut_1_triggered",
                                        "arp_shortcut_2_triggered", "arp_shortcut_3_triggered",
                                        "arp_gate_reset_triggered"};
};

template <>
struct enum_names<fluxplay_scale_engine_action> {
    static constexpr name_list<8> names{"enabled",           "rootnote_selected",    "scale_bank_selected",
                                        "scale_type_selected", "key_mapping_selected", "scale_mode_selected",
                                        "type_selected",     "position_selected"};
};

// An action's value stands on its own, never wrapped in an array of one.
template <plugin_action_kind Kind>
struct field_codec<plugin_action_of<Kind>> {
    // The type of the value alone decides its form: std::monostate gives nil, a pair an array of
    // two, and a std::tuple of one element an array of one, as for fluxplay_arp_engine_trigger.
    static void write(record_packer& packer, const symbol_registry* registry, const plugin_action_of<Kind>& action)
    {
        // decltype of the member gives its declared type without the const of `action`, so the
        // comparison holds for plugin_parameter_set_page_index. The names of the address's
        // alternatives are kept in the parameters folder's wire forms, which write_view_address
        // applies; the discarded branch is not instantiated for this kind.
        if constexpr (std::is_same_v<decltype(action.value), models::view_address>) {
            models::write_view_address(packer, registry, action.value);
        } else {
            write_field(packer, registry, action.value);
        }
    }
};

}  // namespace vq::odr::codec

namespace vq::odr::protocol {

void pack_plugin_action_kind(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                             plugin_action_kind kind)
{
    // The cast relies on the enumerators counting up from 0 without gaps, as the name table does.
    codec::detail::pack_name<codec::alternative_names<plugin_action>>(packer, registry, static_cast<std::size_t>(kind));
}

void pack_plugin_action(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                        const plugin_action& action)
{
    codec::write_field(packer, registry, action);
}

}  // namespace vq::odr::protocol
