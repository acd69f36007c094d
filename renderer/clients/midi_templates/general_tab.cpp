#include "clients/midi_templates/general_tab.hpp"

#include "board/leds/led_colors.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

using namespace midi_mappings;
namespace palette = vq::stm32mp1::pmx_mk3;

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
        const auto& preference = midi_template->midi_output_preference;
        return erp_property{0, 3, false, preference ? static_cast<std::int32_t>(*preference) + 1 : 0};
    }
    if (encoder == 3) {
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
    auto& midi_template = *active_template();
    if (encoder == 1) {
        midi_template.midi_output_preference =
            value == 0 ? std::nullopt : std::optional(static_cast<midi_output_preference>(value - 1));
    } else {
        const auto code = palette::led_color_code_from_index(static_cast<std::uint8_t>(value));
        midi_template.color = value == 0 || !code ? vq::symbol() : color_index_to_symbol(*code);
    }
    notify_template_changed();
}

}  // namespace vq::odr::renderer
