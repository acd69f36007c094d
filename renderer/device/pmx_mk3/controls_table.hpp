#pragma once

#include "device/accessibility/accessibility_hub.hpp"
#include "device/actions/client_action.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The keyboard's 62 accessible controls: each with its zone, its control id
// (a button with a Shift function has a row for each layer under one id),
// its spoken name, its first accessibility type and the client action that
// the keyboard produces for it.
namespace vq::odr::renderer::pmx_mk3 {

struct control_row {
    std::uint8_t control_id = 0;
    std::uint8_t zone_id = 0;
    std::uint8_t layer = normal_layer;
    std::string_view name;
    accessibility_control_type type = accessibility_control_type::button;
    client_action_kind action_type = client_action_kind::button_play;
    // 1 to 8 for the display buttons and the encoders, else 0.
    std::uint8_t index = 0;
    // False for the two screen fields, which no action names.
    bool has_action = true;
};

inline constexpr std::size_t control_count = 62;

const std::array<control_row, control_count>& controls_table();

// The control of each row that has an action, by its action key; a key met
// twice keeps its first control.
accessibility_hub::key_map action_key_map(std::span<const control_row> rows);

// Hands the zones, the controls and the map from action keys to controls to
// the hub.
void describe_controls(accessibility_hub& hub);

}  // namespace vq::odr::renderer::pmx_mk3
