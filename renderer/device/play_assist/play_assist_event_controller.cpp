#include "device/play_assist/play_assist_event_controller.hpp"

#include "device/data_tracking/focus_changed_event.hpp"
#include "engines/scales/scale_selection.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr float step = 0.01F;

// Thrown for a value of the wrong kind; caught before it leaves the handler.
struct wrong_value_kind {};

template <class Kind>
Kind value_of(const play_assist_edit_value& value)
{
    if (const auto* held = std::get_if<Kind>(&value)) {
        return *held;
    }
    throw wrong_value_kind{};
}

// The value as one of an enumeration's `count` values, when it is one.
template <class Enum>
std::optional<Enum> choice(std::int32_t value, std::int32_t count)
{
    if (value < 0 || value >= count) {
        return std::nullopt;
    }
    return static_cast<Enum>(value);
}

template <class Field>
bool fits(std::int64_t value)
{
    return value >= std::numeric_limits<Field>::min() && value <= std::numeric_limits<Field>::max();
}

// Stored only when the value fits the field: never wrapped.
template <class Field>
void store_fitting(Field& field, std::int64_t value)
{
    if (fits<Field>(value)) {
        field = static_cast<Field>(value);
    }
}

void step_clamped(float& field, float direction, float low, float high)
{
    field = std::clamp(direction > 0.0F ? field + step : field - step, low, high);
}

bool is_first_main_scale(const scale_selection& scale)
{
    const auto* main = std::get_if<main_scale>(&scale);
    return main != nullptr && static_cast<std::uint32_t>(*main) == 0;
}

}  // namespace

play_assist_event_controller::play_assist_event_controller(
    std::shared_ptr<models::fluxplay_engine_model> engine,
    std::shared_ptr<abstract_play_assist_device_specific_delegate> delegate,
    std::shared_ptr<abstract_data_tracker> tracker, client_odr_client_name client)
    : engine_(std::move(engine)), delegate_(std::move(delegate)), tracker_(std::move(tracker)), client_(client)
{
}

void play_assist_event_controller::handle_view_state(play_assist_view_state state)
{
    auto& data = engine_->data();
    const auto focus = static_cast<models::fluxplay_focus_kind>(state.focused_page);
    if (focus != data.fluxplay_focus) {
        data.fluxplay_focus = focus;
        engine_->notify_focus_changed();
        if (tracker_) {
            auto event = make_focus_changed_tracking_event(
                client_, focus == models::fluxplay_focus_kind::scale ? "scale" : "arpeggiator",
                client_.value().view(), std::nullopt);
            tracker_->record_event(event);
        }
    }
    if (state.arpeggiator_page != data.arpeggiator_model.page) {
        data.arpeggiator_model.page = state.arpeggiator_page;
        engine_->notify_arpeggiator_changed();
    }
}

void play_assist_event_controller::handle_scale_edit(const play_assist_parameter_edit& edit)
{
    try {
        if (apply_scale_edit(edit.parameter, edit.value)) {
            engine_->notify_scale_changed();
        }
    } catch (const wrong_value_kind&) {
        spdlog::error("play_assist_event_controller: scale parameter {} refuses a value of kind {}", edit.parameter,
                      edit.value.index());
    }
}

void play_assist_event_controller::handle_arpeggiator_edit(const play_assist_parameter_edit& edit)
{
    try {
        apply_arpeggiator_edit(edit.parameter, edit.value);
        engine_->notify_arpeggiator_changed();
    } catch (const wrong_value_kind&) {
        spdlog::error("play_assist_event_controller: arpeggiator parameter {} refuses a value of kind {}",
                      edit.parameter, edit.value.index());
    }
}

bool play_assist_event_controller::apply_scale_edit(std::uint8_t parameter, const play_assist_edit_value& value)
{
    auto& scale = engine_->data().scale_model;
    if (parameter == 0) {
        scale.enabled = value_of<bool>(value);
        delegate_->refresh_leds();
        return true;
    }
    const std::int32_t number = value_of<std::int32_t>(value);
    switch (parameter) {
    case 1:
        if (const auto note = choice<models::root_note>(number, 12)) {
            scale.root_note = *note;
        }
        return true;
    case 2:
        if (number >= 0 && static_cast<std::size_t>(number) < scale_bank_count) {
            scale.scale = default_scale_selection(static_cast<std::size_t>(number));
        }
        return true;
    case 3:
        if (const auto chosen = with_scale_value(scale.scale, number)) {
            scale.scale = *chosen;
            return true;
        }
        spdlog::warn("Invalid index: no scale in bank of index {}", number);
        return false;
    case 4:
        if (const auto mode = choice<models::mapping_mode>(number, 4)) {
            scale.mapping_mode = *mode;
        }
        return true;
    case 5:
        if (const auto mode = choice<models::scale_mode>(number, 3)) {
            scale.scale_mode = *mode;
        }
        return true;
    case 6:
        switch (scale.scale_mode) {
        case models::scale_mode::scale:
            return false;
        case models::scale_mode::harmonizer:
            if (is_first_main_scale(scale.scale)) {
                if (const auto chord = choice<models::chromatic_chord>(number, 15)) {
                    scale.chromatic_chord = *chord;
                }
            } else if (const auto chord = choice<models::diatonic_chord>(number, 7)) {
                scale.diatonic_chord = *chord;
            }
            return true;
        case models::scale_mode::chord_set:
            if (const auto chord = choice<models::chord_set>(number, 16)) {
                scale.chord_set = *chord;
            }
            return true;
        }
        return true;
    default:
        // The position: 1 to 17 are -8 to 8 by hand, beyond them automatic.
        scale.auto_position = number <= 0 || number >= 18;
        scale.position = number <= 0 ? -8 : number >= 18 ? 8 : number - 9;
        return true;
    }
}

void play_assist_event_controller::apply_arpeggiator_edit(std::uint8_t parameter, const play_assist_edit_value& value)
{
    auto& arpeggiator = engine_->data().arpeggiator_model;
    auto& shortcut = arpeggiator.current_shortcut_settings();
    switch (parameter) {
    case 0:
        arpeggiator.enabled = value_of<bool>(value);
        delegate_->refresh_leds();
        return;
    case 1:
        if (const auto mode = choice<models::arpeggiator_mode>(value_of<std::int32_t>(value), 2)) {
            arpeggiator.mode = *mode;
        }
        return;
    case 2:
        if (const auto type = choice<models::arpeggiator_type>(value_of<std::int32_t>(value), 5)) {
            shortcut.type = *type;
        }
        return;
    case 3:
    case 16:
        if (const auto rate = choice<models::arpeggiator_rate>(value_of<std::int32_t>(value), 22)) {
            shortcut.rate = *rate;
        }
        return;
    case 4: {
        const std::int64_t number = value_of<std::int32_t>(value);
        if (number == 0) {
            shortcut.sequence_number.reset();
        } else if (fits<std::uint8_t>(number - 1)) {
            shortcut.sequence_number = static_cast<std::uint8_t>(number - 1);
        }
        return;
    }
    case 5:
    case 17:
        step_clamped(shortcut.swing, value_of<float>(value), 0.0F, 1.0F);
        return;
    case 6:
        store_fitting(shortcut.octaves, std::int64_t{value_of<std::int32_t>(value)} + 1);
        return;
    case 7:
        step_clamped(shortcut.dynamic, value_of<float>(value), step, 2.0F);
        return;
    case 8:
    case 18:
        step_clamped(shortcut.gate, value_of<float>(value), step, 2.0F);
        return;
    case 9:
        store_fitting(shortcut.retrigger, value_of<std::int32_t>(value));
        return;
    case 10:
        store_fitting(shortcut.repeat, std::int64_t{value_of<std::int32_t>(value)} + 1);
        return;
    case 11:
        store_fitting(shortcut.offset, std::int64_t{value_of<std::int32_t>(value)} - 8);
        return;
    case 12:
        store_fitting(shortcut.inversion, value_of<std::int32_t>(value));
        return;
    case 13:
        store_fitting(shortcut.min_key, value_of<std::int32_t>(value));
        return;
    case 14:
        store_fitting(shortcut.max_key, value_of<std::int32_t>(value));
        return;
    default:
        arpeggiator.hold = value_of<bool>(value);
        delegate_->refresh_leds();
        return;
    }
}

}  // namespace vq::odr::renderer
