/*
 * Steps the velocity curve and the aftertouch settings with the encoders of the Keybed tab.
 * Touching an encoder converts the stored value to a whole index, turning it moves that index, and
 * the index is converted back, stored and notified. The two conversions have to stay inverse to
 * each other, or a touch followed by a turn would make the value jump.
 */
#include "clients/settings/settings_keybed_tab.hpp"

#include <chrono>
#include <cmath>
#include <utility>

namespace vq::odr::renderer {

namespace {

using odr::midi_mappings::aftertouch_mode;
using odr::pmx::settings::velocity_curve;

enum encoder : std::uint8_t { curve_encoder = 1, mode = 3, at_curve = 5, sensitivity = 6, threshold = 7, delay = 8 };

// The sensitivity is kept as a fraction of 1 but stepped in 255ths, matching the accumulator's
// range of 0 to 255.
constexpr float sensitivity_steps = 255.0F;

// Rounding brings a stored fraction back to the index it came from: 100 / 255 times 255 may miss
// 100 by a hair and still loads 100.
std::int32_t nearest(float value, float scale)
{
    return static_cast<std::int32_t>(std::lround(value * scale));
}

}  // namespace

// This tab has no view state and no delegate, so its methods must not use view_ or delegate_.
settings_client_keybed_tab_event_handler::settings_client_keybed_tab_event_handler(
    std::shared_ptr<odr::pmx::settings::settings_model> settings, std::shared_ptr<AbstractDeviceDisplayController> display)
    : abstract_settings_client_tab_event_handler(std::move(settings), std::move(display), nullptr, nullptr)
{
}

void settings_client_keybed_tab_event_handler::handle(const client_actions::erp_event& event)
{
    auto& data = settings_->data();
    auto& aftertouch = data.aftertouch_configuration;
    switch (event.encoder) {
    case curve_encoder:
        // The bound keeps an index past the last enumerator from being cast and stored.
        if (const auto index = velocityCurve_.accumulate(event.delta);
            index && *index <= static_cast<std::int32_t>(velocity_curve::fixed)) {
            data.velocity_curve = static_cast<velocity_curve>(*index);
            settings_->notify_velocity_curve_changed();
        }
        return;
    case mode:
        // Index 3 names no mode and stores nothing.
        if (const auto index = aftertouchMode_.accumulate(event.delta);
            index && *index <= static_cast<std::int32_t>(aftertouch_mode::poly_key_pressure)) {
            data.aftertouch_mode = static_cast<aftertouch_mode>(*index);
            settings_->notify_aftertouch_mode_changed();
        }
        return;
    default:
        break;
    }
    // Checked after the mode encoder has been served, so that encoder 3 can still switch
    // aftertouch on again.
    if (data.aftertouch_mode == aftertouch_mode::off) {
        return;
    }
    // Shared by the four cases below; it stays empty when no step was made, which suppresses the
    // common notification at the end.
    std::optional<std::int32_t> index;
    switch (event.encoder) {
    case at_curve:
        if ((index = curve_.accumulate(event.delta))) {
            aftertouch.curve = static_cast<float>(*index) * 0.01F;
        }
        break;
    case sensitivity:
        if ((index = sensitivity_.accumulate(event.delta))) {
            aftertouch.sensitivity = static_cast<float>(*index) / sensitivity_steps;
        }
        break;
    case threshold:
        if ((index = threshold_.accumulate(event.delta))) {
            aftertouch.threshold = static_cast<float>(*index) * 0.01F;
        }
        break;
    case delay:
        if ((index = delay_.accumulate(event.delta))) {
            // One index is one millisecond, so the encoder reaches 0 to 255 ms.
            aftertouch.delay = std::chrono::milliseconds(*index);
        }
        break;
    default:
        break;
    }
    if (index) {
        settings_->notify_aftertouch_configuration_changed();
    }
}

// Loads the aftertouch values even while aftertouch is off, so an encoder is already at its stored
// value when the mode comes on.
void settings_client_keybed_tab_event_handler::handle_touch(const client_actions::erp_touch_event& event)
{
    if (!event.touched) {
        return;
    }
    const auto& data = settings_->get_data();
    const auto& aftertouch = data.aftertouch_configuration;
    switch (event.encoder) {
    case curve_encoder:
        velocityCurve_.load(static_cast<std::int32_t>(data.velocity_curve));
        break;
    case mode:
        aftertouchMode_.load(static_cast<std::int32_t>(data.aftertouch_mode));
        break;
    case at_curve:
        curve_.load(nearest(aftertouch.curve, 100.0F));
        break;
    case sensitivity:
        sensitivity_.load(nearest(aftertouch.sensitivity, sensitivity_steps));
        break;
    case threshold:
        threshold_.load(nearest(aftertouch.threshold, 100.0F));
        break;
    case delay:
        delay_.load(static_cast<std::int32_t>(aftertouch.delay.count()));
        break;
    default:
        break;
    }
}

}  // namespace vq::odr::renderer
