/*
 * Maps two template settings to menu positions and back: property() gives the position an encoder
 * starts from, and edit() stores the position it reaches. In both menus position 0 means that the
 * template names nothing itself. An edit ends with the change notice, and a handled action ends
 * with the lights being refreshed.
 */
#include "clients/midi_templates/general_tab.hpp"

#include "board/leds/led_colors.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vq::odr::renderer {
namespace {

using namespace midi_mappings;
namespace palette = vq::stm32mp1::pmx_mk3;

// Encoder 1 walks the output port menu as the screen lists it: none (the
// device's own port), USB, MIDI, Dual.
constexpr std::array<midi_output_preference, 3> output_port_menu{
    midi_output_preference::usb_priority, midi_output_preference::din_priority, midi_output_preference::dual};

std::int32_t output_port_position(const std::optional<midi_output_preference>& preference)
{
    if (!preference) {
        return 0;
    }
    const auto* found = std::find(output_port_menu.begin(), output_port_menu.end(), *preference);
    // Position 0 is taken by none, so entries are shifted by one: dual is at index 2 and gives 3,
    // which edit() turns back into index 2. A preference missing from the menu is shown as none.
    return found == output_port_menu.end() ? 0 : static_cast<std::int32_t>(found - output_port_menu.begin()) + 1;
}

}  // namespace

midi_template_general_tab_event_handler::midi_template_general_tab_event_handler(links links)
    : midi_template_editor_tab_handler(std::move(links))
{
}

std::optional<erp_property> midi_template_general_tab_event_handler::property(std::uint8_t encoder)
{
    const auto* midi_template = active_template();
    if (midi_template == nullptr) {
        return std::nullopt;
    }
    if (encoder == 1) {
        return erp_property{0, static_cast<std::int32_t>(output_port_menu.size()), false,
                            output_port_position(midi_template->midi_output_preference)};
    }
    if (encoder == 3) {
        // A colour without a palette index is shown at position 0, like no colour.
        return erp_property{0, palette::led_palette_size - 1, false,
                            palette::led_color_index_from_symbol(midi_template->color).value_or(0)};
    }
    return std::nullopt;
}

bool midi_template_general_tab_event_handler::handle(const client_action& action)
{
    if (!handle_encoders(action)) {
        return false;
    }
    refresh_leds();
    return true;
}

void midi_template_general_tab_event_handler::edit(std::uint8_t encoder, std::int32_t value)
{
    // Dereferenced without a test, so a template has to be active here; property() gives no value
    // without one.
    auto& midi_template = *active_template();
    if (encoder == 1) {
        midi_template.midi_output_preference =
            value >= 1 && value <= static_cast<std::int32_t>(output_port_menu.size())
                ? std::optional(output_port_menu[static_cast<std::size_t>(value - 1)])
                : std::nullopt;
    } else {
        // Any encoder but 1 lands here, and 3 is the other one that property() serves.
        const auto code = palette::led_color_code_from_index(static_cast<std::uint8_t>(value));
        midi_template.color = value == 0 || !code ? vq::symbol() : color_index_to_symbol(*code);
    }
    notify_template_changed();
}

}  // namespace vq::odr::renderer
