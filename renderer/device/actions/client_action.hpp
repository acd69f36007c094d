#pragma once

#include "vqcore/symbol.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// What the device tells its clients: one small value per control event, with
// the Shift layer already applied. The alternative's index is the action's
// kind; the kinds, their order and their names are fixed. A client action
// owns no memory and is copied freely.
namespace vq::odr::renderer {

enum class client_action_kind : std::uint8_t {
    button_play,
    button_stop,
    button_rec,
    button_loop,
    button_undo,
    button_redo,
    button_tempo,
    button_metro,
    button_quantize,
    button_mute,
    button_solo,
    button_preset_previous,
    button_preset_next,
    button_page_left,
    button_page_right,
    button_automation,
    button_clear,
    button_joycoder,
    button_shift,
    button_restart,
    button_count_in,
    button_mixer,
    button_instance,
    button_plugin,
    button_browser,
    button_settings,
    button_daw,
    button_fixed_velocity,
    button_transpose_octave_up,
    button_transpose_octave_down,
    button_transpose_semitone_up,
    button_transpose_semitone_down,
    button_play_assist,
    button_midi,
    button_accessibility_mode,
    button_midi_templates,
    joycoder_push_event,
    joycoder_up_event,
    joycoder_down_event,
    joycoder_left_event,
    joycoder_right_event,
    joycoder_encoder_event,
    erp_event,
    touchstrip_event,
    erp_touch_event,
    joycoder_touch_event,
    display_button,
    focus_events_device_connection_state,
    focus_events_secondary_focus_acquired,
    focus_events_secondary_focus_released,
    unsigned_device_property_event,
};

inline constexpr std::size_t client_action_kind_count = 51;

namespace client_actions {

// A button of the keyboard or of the joycoder (kinds up to joycoder_right_event).
template <client_action_kind Kind>
struct button {
    static constexpr client_action_kind kind = Kind;
    bool pressed = false;
    friend bool operator==(button, button) = default;
};

using button_play = button<client_action_kind::button_play>;
using button_stop = button<client_action_kind::button_stop>;
using button_rec = button<client_action_kind::button_rec>;
using button_loop = button<client_action_kind::button_loop>;
using button_undo = button<client_action_kind::button_undo>;
using button_redo = button<client_action_kind::button_redo>;
using button_tempo = button<client_action_kind::button_tempo>;
using button_metro = button<client_action_kind::button_metro>;
using button_quantize = button<client_action_kind::button_quantize>;
using button_mute = button<client_action_kind::button_mute>;
using button_solo = button<client_action_kind::button_solo>;
using button_preset_previous = button<client_action_kind::button_preset_previous>;
using button_preset_next = button<client_action_kind::button_preset_next>;
using button_page_left = button<client_action_kind::button_page_left>;
using button_page_right = button<client_action_kind::button_page_right>;
using button_automation = button<client_action_kind::button_automation>;
using button_clear = button<client_action_kind::button_clear>;
using button_joycoder = button<client_action_kind::button_joycoder>;
using button_shift = button<client_action_kind::button_shift>;
using button_restart = button<client_action_kind::button_restart>;
using button_count_in = button<client_action_kind::button_count_in>;
using button_mixer = button<client_action_kind::button_mixer>;
using button_instance = button<client_action_kind::button_instance>;
using button_plugin = button<client_action_kind::button_plugin>;
using button_browser = button<client_action_kind::button_browser>;
using button_settings = button<client_action_kind::button_settings>;
using button_daw = button<client_action_kind::button_daw>;
using button_fixed_velocity = button<client_action_kind::button_fixed_velocity>;
using button_transpose_octave_up = button<client_action_kind::button_transpose_octave_up>;
using button_transpose_octave_down = button<client_action_kind::button_transpose_octave_down>;
using button_transpose_semitone_up = button<client_action_kind::button_transpose_semitone_up>;
using button_transpose_semitone_down = button<client_action_kind::button_transpose_semitone_down>;
using button_play_assist = button<client_action_kind::button_play_assist>;
using button_midi = button<client_action_kind::button_midi>;
using button_accessibility_mode = button<client_action_kind::button_accessibility_mode>;
using button_midi_templates = button<client_action_kind::button_midi_templates>;
using joycoder_push_event = button<client_action_kind::joycoder_push_event>;
using joycoder_up_event = button<client_action_kind::joycoder_up_event>;
using joycoder_down_event = button<client_action_kind::joycoder_down_event>;
using joycoder_left_event = button<client_action_kind::joycoder_left_event>;
using joycoder_right_event = button<client_action_kind::joycoder_right_event>;

// The joycoder turned by `delta` steps.
struct joycoder_encoder_event {
    std::int32_t delta = 0;
    friend bool operator==(joycoder_encoder_event, joycoder_encoder_event) = default;
};

// Encoder 1 to 8 above the screen turned by `delta` turns.
struct erp_event {
    std::uint8_t encoder = 0;
    float delta = 0.0F;
    friend bool operator==(erp_event, erp_event) = default;
};

struct touchstrip_event {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    friend bool operator==(touchstrip_event, touchstrip_event) = default;
};

// Encoder 1 to 8 touched or let go.
struct erp_touch_event {
    std::uint8_t encoder = 0;
    bool touched = false;
    friend bool operator==(erp_touch_event, erp_touch_event) = default;
};

struct joycoder_touch_event {
    bool touched = false;
    friend bool operator==(joycoder_touch_event, joycoder_touch_event) = default;
};

// Screen button 1 to 8.
struct display_button {
    bool pressed = false;
    std::uint8_t button = 0;
    friend bool operator==(display_button, display_button) = default;
};

struct focus_events_device_connection_state {
    bool host_connected = false;
    bool agent_connected = false;
    friend bool operator==(focus_events_device_connection_state, focus_events_device_connection_state) = default;
};

struct focus_events_secondary_focus_acquired {
    vq::symbol domain;
    friend bool operator==(focus_events_secondary_focus_acquired, focus_events_secondary_focus_acquired) = default;
};

struct focus_events_secondary_focus_released {
    vq::symbol domain;
    friend bool operator==(focus_events_secondary_focus_released, focus_events_secondary_focus_released) = default;
};

// A property of the device (a pedal plugged in, the root key) and its value.
struct unsigned_device_property_event {
    vq::symbol name;
    std::uint32_t value = 0;
    friend bool operator==(unsigned_device_property_event, unsigned_device_property_event) = default;
};

}  // namespace client_actions

using client_action = std::variant<
    client_actions::button_play, client_actions::button_stop, client_actions::button_rec, client_actions::button_loop,
    client_actions::button_undo, client_actions::button_redo, client_actions::button_tempo,
    client_actions::button_metro, client_actions::button_quantize, client_actions::button_mute,
    client_actions::button_solo, client_actions::button_preset_previous, client_actions::button_preset_next,
    client_actions::button_page_left, client_actions::button_page_right, client_actions::button_automation,
    client_actions::button_clear, client_actions::button_joycoder, client_actions::button_shift,
    client_actions::button_restart, client_actions::button_count_in, client_actions::button_mixer,
    client_actions::button_instance, client_actions::button_plugin, client_actions::button_browser,
    client_actions::button_settings, client_actions::button_daw, client_actions::button_fixed_velocity,
    client_actions::button_transpose_octave_up, client_actions::button_transpose_octave_down,
    client_actions::button_transpose_semitone_up, client_actions::button_transpose_semitone_down,
    client_actions::button_play_assist, client_actions::button_midi, client_actions::button_accessibility_mode,
    client_actions::button_midi_templates, client_actions::joycoder_push_event, client_actions::joycoder_up_event,
    client_actions::joycoder_down_event, client_actions::joycoder_left_event, client_actions::joycoder_right_event,
    client_actions::joycoder_encoder_event, client_actions::erp_event, client_actions::touchstrip_event,
    client_actions::erp_touch_event, client_actions::joycoder_touch_event, client_actions::display_button,
    client_actions::focus_events_device_connection_state, client_actions::focus_events_secondary_focus_acquired,
    client_actions::focus_events_secondary_focus_released, client_actions::unsigned_device_property_event>;

static_assert(std::variant_size_v<client_action> == client_action_kind_count);

// The key of the accessible controls: the kind in the low byte, the index
// (0 when the action has none) in the next.
using client_action_key = std::uint16_t;

inline client_action_kind kind_of(const client_action& action)
{
    return static_cast<client_action_kind>(action.index());
}

// The name of a kind, as the name table keeps it.
std::string_view client_action_name(client_action_kind kind);
// The kind of that name, found by binary search in the table sorted by name.
std::optional<client_action_kind> find_client_action_kind(std::string_view name);

// The pressed flag of a button or a screen button; false for every other kind.
bool is_press(const client_action& action);
// The encoder of erp_event and erp_touch_event, the button of display_button.
std::optional<std::uint8_t> index(const client_action& action);
client_action_key key_of(const client_action& action);

constexpr client_action_key make_client_action_key(client_action_kind kind, std::uint8_t index = 0)
{
    return static_cast<client_action_key>(static_cast<unsigned>(kind) | static_cast<unsigned>(index) << 8);
}
constexpr client_action_kind kind_of(client_action_key key)
{
    return static_cast<client_action_kind>(key & 0xFF);
}
constexpr std::uint8_t index_of(client_action_key key)
{
    return static_cast<std::uint8_t>(key >> 8);
}
// "client_action_key(action_type: erp_event, index: 3)".
std::string describe_client_action_key(client_action_key key);

}  // namespace vq::odr::renderer

// The one-line text of a control event: its kind's name and its own text
// in angle brackets, 'erp_event<index: part_2: value: 0.5>',
// 'button_play<pressed: "true">'. A format specification is parsed as a
// string's and has no effect.
template <>
struct fmt::formatter<vq::odr::renderer::client_action> : fmt::formatter<std::string_view> {
    format_context::iterator format(const vq::odr::renderer::client_action& action, format_context& context) const;
};

namespace vq::odr::renderer {

// An encoder's or a screen button's number as the event texts print it:
// "part_3".
struct control_part {
    std::uint8_t index = 0;
};

}  // namespace vq::odr::renderer

template <>
struct fmt::formatter<vq::odr::renderer::control_part> : fmt::formatter<std::string_view> {
    format_context::iterator format(vq::odr::renderer::control_part part, format_context& context) const;
};

// Each event's own text.

// 'pressed: "true"'.
template <vq::odr::renderer::client_action_kind Kind>
struct fmt::formatter<vq::odr::renderer::client_actions::button<Kind>> : fmt::formatter<std::string_view> {
    format_context::iterator format(vq::odr::renderer::client_actions::button<Kind> button,
                                    format_context& context) const
    {
        return fmt::format_to(context.out(), "pressed: \"{}\"", button.pressed);
    }
};

#define VQ_CLIENT_ACTION_FORMATTER(alternative)                                                        \
    template <>                                                                                        \
    struct fmt::formatter<vq::odr::renderer::client_actions::alternative> : fmt::formatter<std::string_view> { \
        format_context::iterator format(const vq::odr::renderer::client_actions::alternative& event,   \
                                        format_context& context) const;                                \
    }

// "value: -2".
VQ_CLIENT_ACTION_FORMATTER(joycoder_encoder_event);
// "index: part_2: value: 0.5", the value in its shortest form.
VQ_CLIENT_ACTION_FORMATTER(erp_event);
// "first: 3: second: 4".
VQ_CLIENT_ACTION_FORMATTER(touchstrip_event);
// "index: part_2: touched: true".
VQ_CLIENT_ACTION_FORMATTER(erp_touch_event);
// "touched: true".
VQ_CLIENT_ACTION_FORMATTER(joycoder_touch_event);
// 'pressed: "true" index: part_5'.
VQ_CLIENT_ACTION_FORMATTER(display_button);
// "host_connected: true agent_connected: false".
VQ_CLIENT_ACTION_FORMATTER(focus_events_device_connection_state);
// "domain: midi".
VQ_CLIENT_ACTION_FORMATTER(focus_events_secondary_focus_acquired);
VQ_CLIENT_ACTION_FORMATTER(focus_events_secondary_focus_released);
// "property: root_key value: 44".
VQ_CLIENT_ACTION_FORMATTER(unsigned_device_property_event);

#undef VQ_CLIENT_ACTION_FORMATTER
