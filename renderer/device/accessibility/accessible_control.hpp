#pragma once

#include "models/connection/accessibility.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

// What the screen reader on the computer knows of one control of the
// keyboard, on one Shift layer.
namespace vq::odr::renderer {

using protocol::accessibility_control_state;

// Decides when a press of the control is spoken: at once, once the control's
// new data have arrived (the async kinds), or never (silent: the screen's
// reading takes the control over).
enum class accessibility_control_type : std::uint8_t {
    button = 0,
    async_button = 1,
    toggle_button = 2,
    async_toggle_button = 3,
    encoder = 4,
    async_encoder = 5,
    screen_component = 6,
    silent = 7,
};

// "button", "async_button" ...; the number for silent and unknown types.
std::string accessibility_control_type_name(accessibility_control_type type);

// 0: the control's own function; 1: its function while Shift is held.
inline constexpr std::uint8_t normal_layer = 0;
inline constexpr std::uint8_t shift_layer = 1;

// "off" for the normal layer, "on" for the Shift layer.
inline std::string_view shift_name(std::uint8_t layer)
{
    return layer == normal_layer ? "off" : "on";
}

// A control on one layer: a physical control with a Shift function has one
// record for each layer, with the same id.
struct control_address {
    std::uint32_t control_id = 0;
    std::uint8_t layer = normal_layer;

    friend bool operator==(const control_address&, const control_address&) = default;
};

struct accessible_control {
    std::uint8_t zone_id = 0;
    std::uint32_t control_id = 0;
    std::uint8_t layer = normal_layer;
    accessibility_control_state state = accessibility_control_state::no_state;
    // What the screen reader speaks for the control.
    std::string text;
    accessibility_control_type type = accessibility_control_type::button;
    // While text, state and type are the defaults.
    bool is_default = true;

    friend bool operator==(const accessible_control&, const accessible_control&) = default;
};

using accessible_zone = protocol::accessibility_zone_data;

}  // namespace vq::odr::renderer

template <>
struct fmt::formatter<vq::odr::renderer::accessibility_control_type> : fmt::formatter<std::string_view> {
    format_context::iterator format(vq::odr::renderer::accessibility_control_type type,
                                    format_context& context) const
    {
        return fmt::formatter<std::string_view>::format(vq::odr::renderer::accessibility_control_type_name(type),
                                                        context);
    }
};

template <>
struct fmt::formatter<vq::odr::protocol::accessibility_control_state> : fmt::formatter<std::string_view> {
    format_context::iterator format(vq::odr::protocol::accessibility_control_state state,
                                    format_context& context) const
    {
        return fmt::formatter<std::string_view>::format(
            vq::odr::protocol::accessibility_control_state_name(state), context);
    }
};

// "(connected: true)".
template <>
struct fmt::formatter<vq::odr::protocol::accessibility_status> : fmt::formatter<std::string_view> {
    format_context::iterator format(vq::odr::protocol::accessibility_status status, format_context& context) const
    {
        return fmt::format_to(context.out(), "(connected: {})", status.connected);
    }
};
