/*
 * Turns control events into plug-in actions for the host and supplies the numbers that the page
 * rules work with. Control enters through convert, which gives the event to the base class's
 * handle_event and maps the result to an action. The overrides read counts, current values and
 * flags from the engine and view state in the model. Modes are read as the position of the held
 * variant alternative and sent out as names. The model is held const and not written here, so an
 * override keeps giving the old value until the model itself is updated.
 */
#include "clients/instance/fluxplay_page_event_filter.hpp"

#include "base/util/overloaded.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace vq::odr::renderer::pmx {

namespace {

using scale = scale_engine_parameter;
using arp = arp_engine_parameter;
using protocol::plugin_action_kind;

// Capped before the cast, because a larger count would not fit the signed result.
std::int32_t as_count(std::size_t count)
{
    return static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

// A selection past INT32_MAX stays outside every list.
std::int32_t as_index(std::uint32_t selection)
{
    // A plain cast would turn 4294967295 into -1. The cap makes it 2147483647, and as_count has
    // the same cap, so the index is never below the count.
    return static_cast<std::int32_t>(std::min<std::uint32_t>(selection, std::numeric_limits<std::int32_t>::max()));
}

// The host's option list of the parameter in the scale engine's mode; null
// when the mode has none.
const models::item_selection_list* scale_list(const models::fluxplay_scale_engine_model& engine, scale parameter)
{
    // The lambda is compiled once for each mode's settings type, so every mode must have a
    // root_note. The pointer leads into the engine passed in and must not be kept after that
    // engine changes.
    return std::visit(
        [parameter](const auto& settings) -> const models::item_selection_list* {
            switch (parameter) {
            case scale::rootnote_selected:
                return &settings.root_note;
            case scale::scale_bank_selected:
            case scale::scale_type_selected:
            case scale::key_mapping_selected:
                // Checked at compile time: modes without a scale member drop this branch and give
                // null. A mode that has one needs key_mapping as well, or the code does not
                // compile.
                if constexpr (requires { settings.scale; }) {
                    if (parameter == scale::scale_bank_selected) {
                        return &settings.scale.bank;
                    }
                    return parameter == scale::scale_type_selected ? &settings.scale.type : &settings.key_mapping;
                }
                return nullptr;
            case scale::type_selected:
            case scale::position_selected:
                // The position member decides for both parameters, so a mode with a type but no
                // position would offer neither.
                if constexpr (requires { settings.position; }) {
                    return parameter == scale::type_selected ? &settings.type : &settings.position;
                }
                return nullptr;
            // The on/off state and the mode have no list; scale_value_count and scale_value answer
            // them before calling this.
            default:
                return nullptr;
            }
        },
        engine);
}

// Gives null for parameters without an option list, such as swing, hold and the two key limits.
// Callers read null as no options.
const models::item_selection_list* arpeggiator_list(const models::fluxplay_arpeggiator_settings& settings,
                                                    arp parameter)
{
    switch (parameter) {
    case arp::arp_type_selected:
        return &settings.type;
    case arp::arp_rate_selected:
        return &settings.rate;
    case arp::arp_sequence_selected:
        return &settings.sequence;
    case arp::arp_octaves_selected:
        return &settings.octaves;
    case arp::arp_retrigger_selected:
        return &settings.retrigger;
    case arp::arp_repeat_selected:
        return &settings.repeat;
    case arp::arp_offset_selected:
        return &settings.offset;
    case arp::arp_inversion_selected:
        return &settings.inversion;
    default:
        return nullptr;
    }
}

// These parameters move by amounts and have no integer position. arp_value_count gives 1 for them
// and arp_value gives 0 with a warning, so a new one of this sort must be added here.
bool is_continuous(arp parameter)
{
    switch (parameter) {
    case arp::arp_swing_change_by: case arp::arp_dynamic_change_by: case arp::arp_gate_change_by:
    case arp::note_repeat_swing_change_by: case arp::note_repeat_gate_change_by:
        return true;
    default:
        return false;
    }
}

// Null while note repeat is the held engine, and for any parameter other than the two key limits.
// Callers can therefore try it first and go on to the lists when it gives nothing.
const models::fluxplay_key_range* key_range(const models::fluxplay_arpeggiator_engine_model& engine, arp parameter)
{
    const auto* settings = std::get_if<models::fluxplay_arpeggiator_settings>(&engine);
    if (settings == nullptr) {
        return nullptr;
    }
    if (parameter == arp::arp_min_key_change) {
        return &settings->min_key;
    }
    return parameter == arp::arp_max_key_change ? &settings->max_key : nullptr;
}

// The host takes modes by name.
parameter_value named_mode(const parameter_value& value, std::string_view (*name)(std::int32_t))
{
    // Just an int32 is looked up; a value of another type is taken as it stands and passes
    // through.
    if (const auto* index = std::get_if<std::int32_t>(&value)) {
        return std::string(name(*index));
    }
    return value;
}

// The order must match the alternatives of the scale engine variant, because scale_value reports
// the current mode as that variant's index. Mode 2 gives "chord_set"; -1 or 4 lies outside the
// table and gives "scale".
std::string_view scale_mode_name(std::int32_t mode)
{
    static constexpr std::array<std::string_view, 4> names{"scale", "harmonizer", "chord_set", "user_chord"};
    return mode >= 0 && mode < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(mode)]
                                                                       : names[0];
}

// Everything but 0 counts as note repeat, so an out-of-range number falls to the second name here,
// while scale_mode_name falls back to its first.
std::string_view engine_mode_name(std::int32_t mode) { return mode == 0 ? "arpeggiator" : "note_repeat"; }

// Keeps the held type as it is. Each type that parameter_value can hold must be one that
// plugin_action_value can be built from, or this does not compile.
protocol::plugin_action_value host_value(const parameter_value& value)
{
    return std::visit([](const auto& held) { return protocol::plugin_action_value{held}; }, value);
}

}  // namespace

fluxplay_page_event_filter::fluxplay_page_event_filter(std::shared_ptr<const models::fluxplay_model> model,
                                                       std::shared_ptr<models::global_play_assist_model> global,
                                                       const abstract_instance_device_specific_delegate& delegate)
    : abstract_common_play_assist_filter(std::move(global)), model_(std::move(model)), delegate_(delegate)
{
}

std::optional<instance_client_action> fluxplay_page_event_filter::convert(const client_action& event, bool focused)
{
    // Tested before handle_event, so the page rules do not see events that arrive without focus.
    if (!focused) {
        return std::nullopt;
    }
    const auto action = handle_event(event);
    if (!action) {
        return instance_client_action{event};
    }
    // std::visit needs one return type from all handlers, which is why each lambda spells it out
    // even where it returns an action directly.
    return std::visit(
        vq::util::overloaded{
            [](const models::fluxplay_device_owned_viewstate& viewstate) -> std::optional<instance_client_action> {
                return make_plugin_action<plugin_action_kind::fluxplay_device_owned_viewstate_changed>(
                    std::tuple{viewstate});
            },
            [](const scale_engine_change& change) -> std::optional<instance_client_action> {
                // Only the mode is renamed. A mode value of 1 leaves as "harmonizer", while a root
                // note value of 1 leaves as the number 1.
                const auto value = change.parameter == scale::scale_mode_selected
                                       ? named_mode(change.value, scale_mode_name)
                                       : change.value;
                return make_plugin_action<plugin_action_kind::fluxplay_scale_engine_change>(
                    {change.parameter, host_value(value)});
            },
            [](const arp_engine_change& change) -> std::optional<instance_client_action> {
                // The same rule for the arpeggiator side: engine mode 1 leaves as "note_repeat",
                // and other parameters keep their value.
                const auto value =
                    change.parameter == arp::engine_mode ? named_mode(change.value, engine_mode_name) : change.value;
                return make_plugin_action<plugin_action_kind::fluxplay_arp_engine_change>(
                    {change.parameter, host_value(value)});
            },
            [](arp_engine_trigger trigger) -> std::optional<instance_client_action> {
                return make_plugin_action<plugin_action_kind::fluxplay_arp_engine_trigger>(
                    std::tuple{trigger});
            },
            [](const engine_reset&) -> std::optional<instance_client_action> { return std::nullopt; },
        },
        *action);
}

std::int32_t fluxplay_page_event_filter::min_key_floor() const
{
    // The lowest key that the lower limit may take, not its current value, which arp_value gives.
    // It is 0 while note repeat is held, since that engine has no key limits.
    const auto* range = key_range(model_->get_engine_state().arpeggiator_engine.engine_model, arp::arp_min_key_change);
    return range != nullptr ? range->min : 0;
}

std::int32_t fluxplay_page_event_filter::max_key_floor() const
{
    const auto* range = key_range(model_->get_engine_state().arpeggiator_engine.engine_model, arp::arp_max_key_change);
    // The lower end of the range allowed for the upper limit, not that range's top.
    return range != nullptr ? range->min : 0;
}

std::int32_t fluxplay_page_event_filter::scale_value_count(scale_engine_parameter parameter) const
{
    if (parameter == scale::enabled) {
        return 2;
    }
    if (parameter == scale::scale_mode_selected) {
        // Must equal the number of names in scale_mode_name.
        return 4;
    }
    const auto* list = scale_list(model_->get_engine_state().scale_engine.engine_model, parameter);
    // 0 means that the current mode does not offer the parameter.
    return list != nullptr ? as_count(list->items.size()) : 0;
}

std::int32_t fluxplay_page_event_filter::arp_value_count(arp_engine_parameter parameter) const
{
    if (is_continuous(parameter)) {
        return 1;
    }
    switch (parameter) {
    case arp::enabled: case arp::engine_mode: case arp::arp_hold_changed: case arp::note_repeat_hold_changed:
        return 2;
    default:
        break;
    }
    const auto& engine = model_->get_engine_state().arpeggiator_engine.engine_model;
    // Both ends count: a range from 36 to 84 gives 84 - 36 + 1 = 49 keys.
    if (const auto* range = key_range(engine, parameter)) {
        // A range the host sent upside down offers no key.
        return std::max(std::int32_t{range->max} - std::int32_t{range->min} + 1, 0);
    }
    const models::item_selection_list* list = nullptr;
    if (const auto* settings = std::get_if<models::fluxplay_arpeggiator_settings>(&engine)) {
        // Asking for the note repeat rate while the arpeggiator is held finds no list, so the
        // count is 0.
        list = arpeggiator_list(*settings, parameter);
    } else if (parameter == arp::note_repeat_rate_selected) {
        // Reached only when the engine is not the arpeggiator. std::get throws if another
        // alternative is held, so a third engine type would need its own branch here and in
        // arp_value.
        list = &std::get<models::fluxplay_note_repeat_settings>(engine).rate;
    }
    return list != nullptr ? as_count(list->items.size()) : 0;
}

std::int32_t fluxplay_page_event_filter::scale_value(scale_engine_parameter parameter) const
{
    const auto& engine = model_->get_engine_state().scale_engine;
    if (parameter == scale::enabled) {
        return engine.enabled ? 1 : 0;
    }
    if (parameter == scale::scale_mode_selected) {
        return static_cast<std::int32_t>(engine.engine_model.index());
    }
    const auto* list = scale_list(engine.engine_model, parameter);
    // 0 stands both for the first option and for a missing list; scale_value_count tells them
    // apart, being 0 when there is no list.
    return list != nullptr ? as_index(list->selection) : 0;
}

std::int32_t fluxplay_page_event_filter::arp_value(arp_engine_parameter parameter) const
{
    const auto& engine = model_->get_engine_state().arpeggiator_engine;
    // Tested first, because the return type cannot carry a fraction. The 0 is a placeholder, not
    // the current setting.
    if (is_continuous(parameter)) {
        spdlog::warn("Trying to retrieve current value of an arp float parameter from a function that only returns "
                     "integer values");
        return 0;
    }
    switch (parameter) {
    case arp::enabled:
        return engine.enabled ? 1 : 0;
    case arp::engine_mode:
        return static_cast<std::int32_t>(engine.engine_model.index());
    case arp::arp_hold_changed:
    case arp::note_repeat_hold_changed:
        // Reads the hold flag of whichever engine is held, so both hold parameters give the same
        // answer whichever one is asked for.
        return std::visit([](const auto& settings) { return settings.hold ? 1 : 0; }, engine.engine_model);
    default:
        break;
    }
    if (const auto* range = key_range(engine.engine_model, parameter)) {
        // The key itself, not its distance from the floor: 60 in a range from 36 to 84 gives 60,
        // not 24.
        return range->value;
    }
    const models::item_selection_list* list = nullptr;
    if (const auto* settings = std::get_if<models::fluxplay_arpeggiator_settings>(&engine.engine_model)) {
        list = arpeggiator_list(*settings, parameter);
    } else if (parameter == arp::note_repeat_rate_selected) {
        list = &std::get<models::fluxplay_note_repeat_settings>(engine.engine_model).rate;
    }
    return list != nullptr ? as_index(list->selection) : 0;
}

bool fluxplay_page_event_filter::is_swing_editable() const
{
    // Swing is an optional member in each engine's settings, and its presence alone decides; the
    // amount plays no part.
    return std::visit([](const auto& settings) { return settings.swing.has_value(); },
                      model_->get_engine_state().arpeggiator_engine.engine_model);
}

bool fluxplay_page_event_filter::is_engine_mode_editable() const
{
    return model_->get_engine_state().arpeggiator_engine.mode_interactable;
}

std::uint8_t fluxplay_page_event_filter::current_scale_mode() const
{
    // The same index that scale_value gives for scale_mode_selected, so the two must be changed
    // together.
    return static_cast<std::uint8_t>(model_->get_engine_state().scale_engine.engine_model.index());
}

std::uint8_t fluxplay_page_event_filter::view_focus() const
{
    // Comes from the view state, not the engine state. A view state that convert sends out is not
    // stored here, so this follows the model alone.
    return static_cast<std::uint8_t>(model_->get_device_owned_viewstate().focus);
}

std::uint8_t fluxplay_page_event_filter::current_engine_mode() const
{
    return static_cast<std::uint8_t>(model_->get_engine_state().arpeggiator_engine.engine_model.index());
}

std::uint8_t fluxplay_page_event_filter::arp_page() const { return model_->get_device_owned_viewstate().page; }

// Asked anew on each call, so no Shift state is kept here that could go stale.
bool fluxplay_page_event_filter::is_shift_pressed() const { return delegate_.shift_held(); }

}  // namespace vq::odr::renderer::pmx
