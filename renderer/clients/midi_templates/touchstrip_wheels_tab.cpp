/*
 * Edits the continuous mapping of one selected control in the active template.
 * view_->strip_or_wheel holds the selection; joycoder presses step it, and mapping() looks the
 * mapping up again on every call, so no pointer is kept between events. Other events go to
 * handle_encoders(), with property() and edit() as the overrides for reading and storing an
 * encoder's value.
 */
#include "clients/midi_templates/touchstrip_wheels_tab.hpp"

#include "clients/midi_templates/continuous_mapping_properties.hpp"
#include "models/control_ids/control_ids.hpp"
#include "models/midi_mappings/assignment_defaults.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

using namespace midi_mappings;

// Stepping and the bounds checks rely on these being consecutive: left and right move by one, and
// mapping() treats a value above modulation_wheel as no control.
constexpr std::uint8_t touch_strip = 0;
constexpr std::uint8_t pitch_wheel = 1;
constexpr std::uint8_t modulation_wheel = 2;

std::optional<continuous_property> encoder_property(std::uint8_t encoder)
{
    switch (encoder) {
    case 1:
        return continuous_property::kind;
    case 2:
        return continuous_property::midi_channel;
    case 3:
        return continuous_property::number;
    case 5:
        return continuous_property::low;
    case 6:
        return continuous_property::high;
    default:
        return std::nullopt;
    }
}

}  // namespace

settings_client_touchstrip_wheels_tab_event_handler::settings_client_touchstrip_wheels_tab_event_handler(links links)
    : midi_template_editor_tab_handler(std::move(links))
{
}

continuous_mapping* settings_client_touchstrip_wheels_tab_event_handler::mapping()
{
    auto* midi_template = active_template();
    if (midi_template == nullptr || view_->strip_or_wheel > modulation_wheel) {
        return nullptr;
    }
    auto& table = view_->strip_or_wheel == touch_strip ? midi_template->touchstrip_assignments
                                                       : midi_template->wheel_assignments;
    // Both wheels share one table and differ by index: selection 1 looks up wheel_control_ids(0),
    // selection 2 looks up wheel_control_ids(1).
    const vq::symbol key = view_->strip_or_wheel == touch_strip
                               ? touchstrip_control_ids(0)
                               : wheel_control_ids(view_->strip_or_wheel == pitch_wheel ? 0 : 1);
    const auto found = table.find(key);
    return found != table.end() && found->second ? &*found->second : nullptr;
}

std::optional<erp_property> settings_client_touchstrip_wheels_tab_event_handler::property(std::uint8_t encoder)
{
    auto* mapped = mapping();
    const auto edited = encoder_property(encoder);
    if (mapped == nullptr || !edited) {
        return std::nullopt;
    }
    const bool range = *edited == continuous_property::low || *edited == continuous_property::high;
    if (range && view_->strip_or_wheel == pitch_wheel) {
        return std::nullopt;
    }
    return continuous_mapping_property(*mapped, *edited);
}

bool settings_client_touchstrip_wheels_tab_event_handler::handle(const client_action& action)
{
    // A release, or a press at either end, publishes nothing but still counts as handled and
    // refreshes the lights: a right press at 2 leaves 2 and returns true.
    if (const auto* left = std::get_if<client_actions::joycoder_left_event>(&action)) {
        if (left->pressed && view_->strip_or_wheel > touch_strip) {
            --view_->strip_or_wheel;
            publish();
        }
    } else if (const auto* right = std::get_if<client_actions::joycoder_right_event>(&action)) {
        if (right->pressed && view_->strip_or_wheel < modulation_wheel) {
            ++view_->strip_or_wheel;
            publish();
        }
    } else if (!handle_encoders(action)) {
        return false;
    }
    refresh_leds();
    return true;
}

// Needs a selection and encoder for which property() gives a value, because both lookups are
// dereferenced without a test. The template notification goes out only when the setter returns
// true.
void settings_client_touchstrip_wheels_tab_event_handler::edit(std::uint8_t encoder, std::int32_t value)
{
    const auto defaults = view_->strip_or_wheel == touch_strip ? default_touchstrip_assignment : default_wheel_assignment;
    if (set_continuous_mapping_property(*mapping(), *encoder_property(encoder), value, defaults)) {
        notify_template_changed();
    }
}

}  // namespace vq::odr::renderer
