#include "device/pmx_mk3/modal_event_converter.hpp"

#include "protocol/device/static_symbol.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer::pmx_mk3 {

using VQ::Kestrel2::DeviceEvent;
namespace actions = client_actions;

namespace {

// The buttons' ids on the keyboard.
enum button_id : std::uint32_t {
    page_right = 0,
    page_left = 1,
    preset_previous = 2,
    preset_next = 3,
    quantize = 4,
    play_assist = 5,
    midi = 6,
    stop = 8,
    rec = 9,
    play = 10,
    loop = 11,
    shift = 12,
    undo = 13,
    automation = 14,
    metro = 15,
    first_display_button = 16,
    last_display_button = 23,
    joycoder_left = 24,
    joycoder_up = 26,
    joycoder_down = 28,
    joycoder_push = 29,
    joycoder_touch = 30,
    joycoder_right = 31,
    browser = 32,
    plugin = 33,
    daw = 34,
    first_encoder_touch = 40,
    last_encoder_touch = 47,
    fixed_velocity = 64,
    transpose_down = 65,
    transpose_up = 66,
};

constexpr std::uint32_t joycoder_encoder = 0;
constexpr std::uint32_t erp_count = 8;

constexpr std::uint32_t four_character_code(const char (&code)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

template <class Plain, class Shifted>
client_action layered(bool shifted, bool pressed)
{
    if (shifted) {
        return Shifted{pressed};
    }
    return Plain{pressed};
}

}  // namespace

const modal_event_converter::property_names& modal_event_converter::properties()
{
    using protocol::static_symbol;
    static const property_names names{static_symbol("pedal_sustain_connected"),
                                      static_symbol("pedal_expression_connected"),
                                      static_symbol("pedal_assign1_connected"),
                                      static_symbol("pedal_assign2_connected"), static_symbol("root_key")};
    return names;
}

modal_event_converter::modal_event_converter(std::shared_ptr<const button_states> buttons)
    : buttons_(std::move(buttons))
{
    properties();
}

std::optional<client_action> modal_event_converter::convert(const DeviceEvent& event) const
{
    switch (event.type) {
    case DeviceEvent::Button:
        return convert_button_event(event);
    case DeviceEvent::Encoder:
        if (event.id == joycoder_encoder) {
            return actions::joycoder_encoder_event{event.value.steps};
        }
        return std::nullopt;
    case DeviceEvent::ERP:
        return convert_erp_event(event);
    case DeviceEvent::UIntProperty:
        return convert_property_event(event);
    default:
        return std::nullopt;
    }
}

std::optional<client_action> modal_event_converter::convert_button_event(const DeviceEvent& event) const
{
    const bool pressed = event.value.pressed;
    const bool shifted = buttons_->is_shift_pressed();
    switch (event.id) {
    case page_right:
        return actions::button_page_right{pressed};
    case page_left:
        return actions::button_page_left{pressed};
    case preset_previous:
        return actions::button_preset_previous{pressed};
    case preset_next:
        return actions::button_preset_next{pressed};
    case quantize:
        return actions::button_quantize{pressed};
    case play_assist:
        return actions::button_play_assist{pressed};
    case midi:
        return layered<actions::button_midi, actions::button_settings>(shifted, pressed);
    case stop:
        return actions::button_stop{pressed};
    case rec:
        return layered<actions::button_rec, actions::button_count_in>(shifted, pressed);
    case play:
        return layered<actions::button_play, actions::button_restart>(shifted, pressed);
    case loop:
        return actions::button_loop{pressed};
    case shift:
        return actions::button_shift{pressed};
    case undo:
        return layered<actions::button_undo, actions::button_redo>(shifted, pressed);
    case automation:
        return actions::button_automation{pressed};
    case metro:
        return layered<actions::button_metro, actions::button_tempo>(shifted, pressed);
    case joycoder_left:
        return actions::joycoder_left_event{pressed};
    case joycoder_up:
        return actions::joycoder_up_event{pressed};
    case joycoder_down:
        return actions::joycoder_down_event{pressed};
    case joycoder_push:
        return actions::joycoder_push_event{pressed};
    case joycoder_right:
        return actions::joycoder_right_event{pressed};
    case browser:
        return layered<actions::button_browser, actions::button_midi_templates>(shifted, pressed);
    case plugin:
        return actions::button_plugin{pressed};
    case daw:
        return layered<actions::button_daw, actions::button_accessibility_mode>(shifted, pressed);
    case fixed_velocity:
        return actions::button_fixed_velocity{pressed};
    case transpose_down:
        return layered<actions::button_transpose_octave_down, actions::button_transpose_semitone_down>(shifted,
                                                                                                      pressed);
    case transpose_up:
        return layered<actions::button_transpose_octave_up, actions::button_transpose_semitone_up>(shifted, pressed);
    default:
        break;
    }
    if (event.id >= first_display_button && event.id <= last_display_button) {
        return convert_display_button_event(event);
    }
    if (event.id == joycoder_touch || (event.id >= first_encoder_touch && event.id <= last_encoder_touch)) {
        return convert_touch_event(event);
    }
    return std::nullopt;
}

std::optional<client_action> modal_event_converter::convert_display_button_event(const DeviceEvent& event) const
{
    // Ids 20 to 23 are screen buttons 1 to 4, ids 16 to 19 buttons 5 to 8.
    if (event.id >= 20 && event.id <= last_display_button) {
        return actions::display_button{event.value.pressed, static_cast<std::uint8_t>(event.id - 19)};
    }
    if (event.id >= first_display_button && event.id < 20) {
        return actions::display_button{event.value.pressed, static_cast<std::uint8_t>(event.id - 11)};
    }
    spdlog::error(
        "pmx_mk3::modal_event_converter::convert_display_button_event: conversion failure (should not happen)");
    return std::nullopt;
}

std::optional<client_action> modal_event_converter::convert_touch_event(const DeviceEvent& event) const
{
    if (event.id == joycoder_touch) {
        return actions::joycoder_touch_event{event.value.pressed};
    }
    if (event.id >= first_encoder_touch && event.id <= last_encoder_touch) {
        return actions::erp_touch_event{static_cast<std::uint8_t>(event.id - 39), event.value.pressed};
    }
    spdlog::error("pmx_mk3::modal_event_converter::convert_touch_event: conversion failure (should not happen)");
    return std::nullopt;
}

std::optional<client_action> modal_event_converter::convert_erp_event(const DeviceEvent& event) const
{
    if (event.id < erp_count) {
        return actions::erp_event{static_cast<std::uint8_t>(event.id + 1), event.value.value};
    }
    spdlog::error("pmx_mk3::modal_event_converter::convert_erp_event: conversion failure (should not happen)");
    return std::nullopt;
}

std::optional<client_action> modal_event_converter::convert_property_event(const DeviceEvent& event) const
{
    const property_names& names = properties();
    vq::symbol name;
    switch (event.id) {
    case four_character_code("PdlS"):
        name = names.pedal_sustain_connected;
        break;
    case four_character_code("PdlE"):
        name = names.pedal_expression_connected;
        break;
    case four_character_code("Pdl1"):
        name = names.pedal_assign1_connected;
        break;
    case four_character_code("Pdl2"):
        name = names.pedal_assign2_connected;
        break;
    case four_character_code("RKey"):
        name = names.root_key;
        break;
    default:
        return std::nullopt;
    }
    return actions::unsigned_device_property_event{name, event.value.uintValue};
}

}  // namespace vq::odr::renderer::pmx_mk3
