/*
 * Edits the list of key zones stored in the active template, with the selected zone kept as an
 * index in the shared view state. Actions enter through handle(), which selects, splits or removes
 * zones itself and passes encoder turns to the base class, with property() and edit() as the two
 * ends of a turn. Zones store their upper key, while the lower key is worked out from the list, so
 * key edits, splits and removals first bring the list into order. Changes to the selection are
 * published as view state, changes to zones are announced as template changes.
 */
#include "clients/midi_templates/keyzones_tab.hpp"

#include "board/leds/led_colors.hpp"
#include "models/template_editing/keyzone_editing.hpp"

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {
namespace {

using namespace midi_mappings;
namespace palette = vq::stm32mp1::pmx_mk3;

// Blue, when neither the template nor the device names a colour.
constexpr std::uint8_t fallback_zone_color = 11;

}  // namespace

settings_client_keyzones_tab_event_handler::settings_client_keyzones_tab_event_handler(links links)
    : midi_template_editor_tab_handler(std::move(links))
{
}

settings_client_keyzones_tab_event_handler::zone_list* settings_client_keyzones_tab_event_handler::zones()
{
    auto* midi_template = active_template();
    return midi_template ? &midi_template->keyboard_assignments : nullptr;
}

midi_template_keyzone* settings_client_keyzones_tab_event_handler::selected_zone()
{
    auto* list = zones();
    // The index can be out of date after the list has shrunk or another template became active,
    // hence the bounds test.
    return list && view_->keyzone < list->size() ? &(*list)[view_->keyzone] : nullptr;
}

bool settings_client_keyzones_tab_event_handler::normalise()
{
    auto* list = zones();
    if (list == nullptr) {
        return false;
    }
    zone_list kept;
    for (const auto& zone : *list) {
        // The first zone with a given upper key wins: upper keys 60, 40, 60 become 40, 60, and the
        // later 60 is lost with its settings.
        const bool repeated = std::any_of(kept.begin(), kept.end(),
                                          [&zone](const auto& earlier) { return earlier.upper_key == zone.upper_key; });
        if (!repeated) {
            kept.push_back(zone);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& first, const auto& second) { return first.upper_key < second.upper_key; });
    // Leaves the stored list untouched when it was already in order, so callers announce a change
    // only if there was one.
    if (kept == *list) {
        return false;
    }
    *list = std::move(kept);
    return true;
}

void settings_client_keyzones_tab_event_handler::clamp_selection()
{
    auto* list = zones();
    const std::size_t count = list ? list->size() : 0;
    // The empty list is handled first because count - 1 would wrap around.
    const std::uint8_t clamped = count == 0 ? 0 : std::min<std::uint8_t>(view_->keyzone, count - 1);
    if (clamped != view_->keyzone) {
        view_->keyzone = clamped;
        publish();
    }
}

std::optional<erp_property> settings_client_keyzones_tab_event_handler::property(std::uint8_t encoder)
{
    auto* zone = selected_zone();
    if (zone == nullptr) {
        return std::nullopt;
    }
    switch (encoder) {
    case 1:
        return erp_property{0, 1, false, zone->disable ? 0 : 1};
    case 2:
        return erp_property{0, highest_keyzone_channel, false, played_channel(*zone)};
    case 3:
        return erp_property{-127, 127, true, zone->semitones_transpose};
    case 4:
        // Position 0 stands for no curve, so a curve with the value 2 is shown as 3; edit() takes
        // the 1 off again.
        return erp_property{0, 7, false, zone->velocity_curve ? static_cast<std::int32_t>(*zone->velocity_curve) + 1 : 0};
    case 5:
        // The lower key is not a field of the zone: it follows from the list and the zone's place
        // in it.
        return erp_property{0, highest_keyzone_note, true, played_key(keyzone_lowest_key(*zones(), view_->keyzone))};
    case 6:
        return erp_property{0, highest_keyzone_note, true, played_key(zone->upper_key)};
    case 7:
        return erp_property{0, 17, false, palette::led_color_index_from_symbol(zone->color).value_or(0)};
    case 8:
        return erp_property{0, 1, false, static_cast<std::int32_t>(zone->priority)};
    default:
        return std::nullopt;
    }
}

void settings_client_keyzones_tab_event_handler::load_accumulators()
{
    for (std::uint8_t encoder = 1; encoder <= 8; ++encoder) {
        if (const auto shown = property(encoder)) {
            accumulators_.load(encoder, *shown);
        }
    }
}

bool settings_client_keyzones_tab_event_handler::handle(const client_action& action)
{
    if (const auto* left = std::get_if<client_actions::joycoder_left_event>(&action)) {
        if (left->pressed) {
            select(-1);
        }
    } else if (const auto* right = std::get_if<client_actions::joycoder_right_event>(&action)) {
        if (right->pressed) {
            select(1);
        }
    } else if (const auto* turn = std::get_if<client_actions::erp_event>(&action)) {
        // The keys are counted on the ordered list.
        if ((turn->encoder == 5 || turn->encoder == 6) && normalise()) {
            // Dropping repeated zones may have left the selection past the end, and the turn below
            // reads the selected zone.
            clamp_selection();
            notify_template_changed();
        }
        handle_encoders(action);
    } else if (std::holds_alternative<client_actions::erp_touch_event>(action)) {
        load_accumulators();
    } else if (const auto* button = std::get_if<client_actions::display_button>(&action)) {
        if (button->pressed && button->button == 3) {
            add_zone();
        } else if (button->pressed && button->button == 4) {
            remove_zone();
        } else if (button->pressed) {
            // Other screen buttons are left to the caller when pressed; their releases count as
            // handled and refresh the lights.
            return false;
        }
    } else {
        return false;
    }
    refresh_leds();
    return true;
}

void settings_client_keyzones_tab_event_handler::select(int direction)
{
    clamp_selection();
    auto* list = zones();
    // Signed, so that a step back from zone 0 gives -1 and is rejected. The selection stops at
    // both ends.
    const int next = view_->keyzone + direction;
    if (list != nullptr && next >= 0 && next < static_cast<int>(list->size())) {
        view_->keyzone = static_cast<std::uint8_t>(next);
    }
    // The encoders now stand for another zone's values, so they start again from those without a
    // remainder.
    load_accumulators();
    publish();
}

void settings_client_keyzones_tab_event_handler::edit(std::uint8_t encoder, std::int32_t value)
{
    auto* zone = selected_zone();
    // A zone that is switched off takes changes to encoder 1, which switches it on again, and to
    // encoder 8; the others are ignored.
    if (zone == nullptr || (zone->disable && encoder != 1 && encoder != 8)) {
        return;
    }
    switch (encoder) {
    case 1:
        zone->disable = value == 0;
        break;
    case 2:
        zone->midi_channel = static_cast<std::uint8_t>(value);
        break;
    case 3:
        zone->semitones_transpose = static_cast<std::int8_t>(value);
        break;
    case 4:
        if (value == 0) {
            zone->velocity_curve.reset();
        } else {
            zone->velocity_curve = static_cast<pmx::settings::velocity_curve>(value - 1);
        }
        break;
    case 5:
    case 6: {
        const std::size_t index = view_->keyzone;
        auto* list = zones();
        // The key setters work on the whole list, so the whole list is compared; a turn that moved
        // nothing returns without a change notice.
        const zone_list before = *list;
        if (encoder == 5) {
            keyzone_set_lower_key(*list, index, static_cast<std::uint8_t>(value));
        } else {
            keyzone_set_upper_key(*list, index, static_cast<std::uint8_t>(value));
        }
        if (*list == before) {
            return;
        }
        break;
    }
    case 7:
        if (value == 0) {
            zone->color = vq::symbol();
        } else if (const auto code = palette::led_color_code_from_index(static_cast<std::uint8_t>(value))) {
            zone->color = color_index_to_symbol(*code);
        } else {
            // A position without a palette code keeps the old colour and announces nothing.
            return;
        }
        break;
    case 8:
        zone->priority = static_cast<keyzone_priority>(value);
        break;
    default:
        return;
    }
    notify_template_changed();
}

void settings_client_keyzones_tab_event_handler::add_zone()
{
    auto* midi_template = active_template();
    if (midi_template == nullptr || midi_template->keyboard_assignments.size() >= max_keyzones) {
        return;
    }
    // This may already change the stored list, so the change has to be announced even if no zone
    // can be made afterwards.
    const bool reordered = normalise();
    auto hint = led_color_code_from_symbol(midi_template->color);
    // The colour hint comes from the template, then from the device's global colour, then from the
    // fallback.
    if (!hint) {
        hint = led_color_code_from_symbol(settings_->get_data().global_led_color);
    }
    const auto made = keyzone_split(midi_template->keyboard_assignments, view_->keyzone,
                                    hint.value_or(fallback_zone_color));
    if (!made) {
        if (reordered) {
            finish_zone_change();
        }
        return;
    }
    // The selection moves to the index that the split returned.
    view_->keyzone = static_cast<std::uint8_t>(*made);
    finish_zone_change();
}

void settings_client_keyzones_tab_event_handler::remove_zone()
{
    auto* list = zones();
    if (list == nullptr || list->size() <= 1) {
        return;
    }
    // The list may hold one zone only once it is in order.
    const bool reordered = normalise();
    // Normalising can cut the list from two zones to one, and the last zone is not removed, so the
    // size is tested again. The pointer is still good, as normalise() assigns into the same list.
    const auto next = list->size() > 1 ? keyzone_remove(*list, view_->keyzone) : std::nullopt;
    if (!next) {
        if (reordered) {
            finish_zone_change();
        }
        return;
    }
    view_->keyzone = static_cast<std::uint8_t>(*next);
    finish_zone_change();
}

void settings_client_keyzones_tab_event_handler::finish_zone_change()
{
    load_accumulators();
    clamp_selection();
    publish();
    // The notice goes last, after the selection has been clamped and published.
    notify_template_changed();
}

}  // namespace vq::odr::renderer
