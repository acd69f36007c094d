#include "device/actions/client_action.hpp"

#include "base/util/overloaded.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vq::odr::renderer {
namespace {

using namespace std::string_view_literals;

constexpr std::array<std::string_view, client_action_kind_count> names_by_kind{
    "button_play"sv,
    "button_stop"sv,
    "button_rec"sv,
    "button_loop"sv,
    "button_undo"sv,
    "button_redo"sv,
    "button_tempo"sv,
    "button_metro"sv,
    "button_quantize"sv,
    "button_mute"sv,
    "button_solo"sv,
    "button_preset_previous"sv,
    "button_preset_next"sv,
    "button_page_left"sv,
    "button_page_right"sv,
    "button_automation"sv,
    "button_clear"sv,
    "button_joycoder"sv,
    "button_shift"sv,
    "button_restart"sv,
    "button_count_in"sv,
    "button_mixer"sv,
    "button_instance"sv,
    "button_plugin"sv,
    "button_browser"sv,
    "button_settings"sv,
    "button_daw"sv,
    "button_fixed_velocity"sv,
    "button_transpose_octave_up"sv,
    "button_transpose_octave_down"sv,
    "button_transpose_semitone_up"sv,
    "button_transpose_semitone_down"sv,
    "button_play_assist"sv,
    "button_midi"sv,
    "button_accessibility_mode"sv,
    "button_midi_templates"sv,
    "joycoder_push_event"sv,
    "joycoder_up_event"sv,
    "joycoder_down_event"sv,
    "joycoder_left_event"sv,
    "joycoder_right_event"sv,
    "joycoder_encoder_event"sv,
    "erp_event"sv,
    "touchstrip_event"sv,
    "erp_touch_event"sv,
    "joycoder_touch_event"sv,
    "display_button"sv,
    "focus_events_device_connection_state"sv,
    "focus_events_secondary_focus_acquired"sv,
    "focus_events_secondary_focus_released"sv,
    "unsigned_device_property_event"sv,
};

using name_entry = std::pair<std::string_view, client_action_kind>;

constexpr std::array<name_entry, client_action_kind_count> names_sorted = [] {
    std::array<name_entry, client_action_kind_count> sorted{};
    for (std::size_t kind = 0; kind < client_action_kind_count; ++kind) {
        sorted[kind] = {names_by_kind[kind], static_cast<client_action_kind>(kind)};
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}();

}  // namespace

std::string_view client_action_name(client_action_kind kind)
{
    const auto position = static_cast<std::size_t>(kind);
    return position < names_by_kind.size() ? names_by_kind[position] : std::string_view{};
}

std::optional<client_action_kind> find_client_action_kind(std::string_view name)
{
    const auto before = [](const name_entry& entry, std::string_view key) { return entry.first < key; };
    const auto found = std::lower_bound(names_sorted.begin(), names_sorted.end(), name, before);
    if (found == names_sorted.end() || found->first != name) {
        return std::nullopt;
    }
    return found->second;
}

bool is_press(const client_action& action)
{
    return std::visit(util::overloaded{[](const auto& alternative) -> bool {
                                     using type = std::decay_t<decltype(alternative)>;
                                     if constexpr (requires { type::kind; }) {
                                         return alternative.pressed;
                                     } else {
                                         return false;
                                     }
                                 },
                                 [](const client_actions::display_button& button) { return button.pressed; }},
                      action);
}

std::optional<std::uint8_t> index(const client_action& action)
{
    if (const auto* turn = std::get_if<client_actions::erp_event>(&action)) {
        return turn->encoder;
    }
    if (const auto* touch = std::get_if<client_actions::erp_touch_event>(&action)) {
        return touch->encoder;
    }
    if (const auto* button = std::get_if<client_actions::display_button>(&action)) {
        return button->button;
    }
    return std::nullopt;
}

client_action_key key_of(const client_action& action)
{
    return make_client_action_key(kind_of(action), index(action).value_or(0));
}

std::string describe_client_action_key(client_action_key key)
{
    const std::string_view name = client_action_name(kind_of(key));
    return fmt::format("client_action_key(action_type: {}, index: {})", name.empty() ? "unknown" : name,
                       index_of(key));
}

}  // namespace vq::odr::renderer

fmt::format_context::iterator fmt::formatter<vq::odr::renderer::client_action>::format(
    const vq::odr::renderer::client_action& action, format_context& context) const
{
    using namespace vq::odr::renderer;
    return std::visit(
        [&](const auto& event) {
            return fmt::format_to(context.out(), "{}<{}>", client_action_name(kind_of(action)), event);
        },
        action);
}

fmt::format_context::iterator fmt::formatter<vq::odr::renderer::control_part>::format(
    vq::odr::renderer::control_part part, format_context& context) const
{
    return fmt::format_to(context.out(), "part_{}", unsigned{part.index});
}

namespace actions = vq::odr::renderer::client_actions;
using vq::odr::renderer::control_part;

fmt::format_context::iterator fmt::formatter<actions::joycoder_encoder_event>::format(
    const actions::joycoder_encoder_event& event, format_context& context) const
{
    return fmt::format_to(context.out(), "value: {}", event.delta);
}

fmt::format_context::iterator fmt::formatter<actions::erp_event>::format(const actions::erp_event& event,
                                                                          format_context& context) const
{
    return fmt::format_to(context.out(), "index: {}: value: {}", control_part{event.encoder}, event.delta);
}

fmt::format_context::iterator fmt::formatter<actions::touchstrip_event>::format(const actions::touchstrip_event& event,
                                                                                 format_context& context) const
{
    return fmt::format_to(context.out(), "first: {}: second: {}", event.first, event.second);
}

fmt::format_context::iterator fmt::formatter<actions::erp_touch_event>::format(const actions::erp_touch_event& event,
                                                                                format_context& context) const
{
    return fmt::format_to(context.out(), "index: {}: touched: {}", control_part{event.encoder}, event.touched);
}

fmt::format_context::iterator fmt::formatter<actions::joycoder_touch_event>::format(
    const actions::joycoder_touch_event& event, format_context& context) const
{
    return fmt::format_to(context.out(), "touched: {}", event.touched);
}

fmt::format_context::iterator fmt::formatter<actions::display_button>::format(const actions::display_button& event,
                                                                               format_context& context) const
{
    return fmt::format_to(context.out(), "pressed: \"{}\" index: {}", event.pressed, control_part{event.button});
}

fmt::format_context::iterator fmt::formatter<actions::focus_events_device_connection_state>::format(
    const actions::focus_events_device_connection_state& event, format_context& context) const
{
    return fmt::format_to(context.out(), "host_connected: {} agent_connected: {}", event.host_connected,
                          event.agent_connected);
}

fmt::format_context::iterator fmt::formatter<actions::focus_events_secondary_focus_acquired>::format(
    const actions::focus_events_secondary_focus_acquired& event, format_context& context) const
{
    return fmt::format_to(context.out(), "domain: {}", event.domain);
}

fmt::format_context::iterator fmt::formatter<actions::focus_events_secondary_focus_released>::format(
    const actions::focus_events_secondary_focus_released& event, format_context& context) const
{
    return fmt::format_to(context.out(), "domain: {}", event.domain);
}

fmt::format_context::iterator fmt::formatter<actions::unsigned_device_property_event>::format(
    const actions::unsigned_device_property_event& event, format_context& context) const
{
    return fmt::format_to(context.out(), "property: {} value: {}", event.name, event.value);
}
