/*
 * Turns client actions into calls on the accessibility hub, in step with their delivery to the
 * clients. For each action handle comes first, as it may switch the training mode that withholds
 * then reads, and after_delivery comes last. Shift and the accessibility button have paths of
 * their own; other actions are announced only while the hub is enabled. The training mode and the
 * time of the last Shift press are the only state kept between actions.
 */
#include "device/pmx_mk3/accessibility_key_handler.hpp"

#include <cstdint>
#include <utility>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace std::chrono_literals;
using kind = client_action_kind;

constexpr std::uint32_t shift_control = 0;
// Encoders 1 to 8: the touch controls 23 to 30 and the value controls 31 to 38.
constexpr std::uint32_t first_encoder_touch_control = 23;
constexpr std::uint32_t last_encoder_touch_control = 30;
constexpr std::uint32_t encoder_value_offset = 8;
// A second Shift press within this time toggles the training mode.
constexpr std::chrono::nanoseconds double_press_time = 499'999'999ns;

protocol::property_value flag_value(bool on)
{
    return protocol::property_value{std::int64_t{on ? 1 : 0}};
}

}  // namespace

// The start time is read through the member clock_, as the parameter has been moved from by then.
// This relies on clock_ being declared before last_shift_press_.
accessibility_key_handler::accessibility_key_handler(std::shared_ptr<accessibility_hub> hub,
                                                     std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                                     std::shared_ptr<const erp_touch_state> touches,
                                                     clock_function clock)
    : hub_(std::move(hub)),
      settings_(std::move(settings)),
      touches_(std::move(touches)),
      clock_(std::move(clock)),
      last_shift_press_(clock_())
{
}

void accessibility_key_handler::handle(const client_action& action)
{
    switch (kind_of(action)) {
    case kind::button_shift:
        handle_shift(is_press(action));
        break;
    // Handled without asking whether the hub is enabled, so the button can also switch the mode
    // on.
    case kind::button_accessibility_mode:
        if (is_press(action)) {
            toggle_accessibility_mode();
        }
        break;
    default:
        if (hub_->is_enabled()) {
            announce(action);
        }
        break;
    }
}

void accessibility_key_handler::handle_shift(bool pressed)
{
    // Passed on for presses and releases alike, and before the enabled check, so the hub's Shift
    // state stays right while it is disabled.
    hub_->set_shift_pressed(pressed);
    if (!pressed || !hub_->is_enabled()) {
        return;
    }
    const auto now = clock_();
    // With presses at 10.0 s, 10.3 s and 10.5 s, the first is stored, the second toggles the
    // training mode and clears the stored time, and the third counts as a first press. A gap of
    // exactly 500 ms is already too long.
    if (now - last_shift_press_ > double_press_time) {
        last_shift_press_ = now;
        hub_->handle_button_event(shift_control);
        return;
    }
    // Only an active screen reader can train; switching off always works.
    training_mode_ = !training_mode_ && hub_->is_active();
    const client_action_key shift = make_client_action_key(kind::button_shift);
    // The Shift control carries the announcement only while the button event below is sent, then
    // gets its usual text back. The event has to stay between the two updates.
    hub_->update_control_data(shift, training_mode_ ? "Training Mode On" : "Training Mode Off");
    // A third quick press is a first one again.
    last_shift_press_ = {};
    if (tracker_) {
        tracker_->record_event("Accessibility Training Mode", flag_value(training_mode_));
    }
    hub_->handle_button_event(shift_control);
    hub_->update_control_data(shift, "Shift");
}

void accessibility_key_handler::toggle_accessibility_mode()
{
    auto& settings = settings_->data();
    settings.accessibility_enabled = !settings.accessibility_enabled;
    // Notified after the new value is written, so observers that read the settings see it. The
    // tracker then reads the value back from the model.
    settings_->notify_accessibility_changed();
    if (tracker_) {
        tracker_->record_event("Accessibility Mode", flag_value(settings_->get_data().accessibility_enabled));
    }
}

void accessibility_key_handler::announce(const client_action& action)
{
    const auto control = hub_->control_id_for_key(key_of(action));
    if (!control) {
        return;
    }
    std::uint32_t id = control->control_id;
    // Letting go of encoder 3 arrives as control 25 and speaks control 25 + 8 = 33. Other touch
    // controls speak under their own id. This happens outside the training mode too.
    if (const auto* touch = std::get_if<client_actions::erp_touch_event>(&action); touch && !touch->touched) {
        // A finger leaving an encoder speaks its value.
        if (id >= first_encoder_touch_control && id <= last_encoder_touch_control) {
            id += encoder_value_offset;
        }
        if (hub_->control_type(id)) {
            hub_->speak_control(id);
        }
        return;
    }
    if (!is_press(action)) {
        // A turn counts only while its encoder is touched. Encoders are numbered from 1 and the
        // touch bits from 0, so encoder 3 tests bit 2, mask 4; the range check comes first to keep
        // the shift count valid.
        const auto* turn = std::get_if<client_actions::erp_event>(&action);
        const bool touched_turn = turn && turn->encoder >= 1 && turn->encoder <= erp_touch_state::encoder_count &&
                                  (touches_->touched & (1U << (turn->encoder - 1))) != 0;
        // Touch events that get this far are touches, since releases have returned above.
        const bool spoken = touched_turn || std::holds_alternative<client_actions::joycoder_encoder_event>(action) ||
                            std::holds_alternative<client_actions::erp_touch_event>(action);
        if (!spoken) {
            return;
        }
    }
    if (hub_->control_type(id)) {
        hub_->handle_button_event(id);
        // In the training mode the control is also spoken outright, as the action itself is
        // withheld from the clients.
        if (training_mode_ && hub_->is_active()) {
            hub_->speak_control(id);
        }
    }
}

bool accessibility_key_handler::withholds(const client_action& action) const
{
    // The hub is asked each time, so clients receive actions again as soon as the screen reader is
    // inactive, even with the training mode still set. Shift passes in any case.
    return training_mode_ && hub_->is_active() && kind_of(action) != kind::button_shift;
}

void accessibility_key_handler::after_delivery(const client_action& action)
{
    // Presses were already announced by handle. Only toggle buttons are announced again here, once
    // the clients have had the release.
    if (!hub_->is_enabled() || is_press(action)) {
        return;
    }
    const auto control = hub_->control_id_for_key(key_of(action));
    if (control && hub_->control_type(control->control_id) == accessibility_control_type::toggle_button) {
        hub_->handle_button_event(control->control_id);
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
