/*
 * Keeps the accessible controls in a model and passes its changes to the screen reader through an
 * event sender. Updates go into the model, whose observer forwards them while the hub is enabled;
 * the sender drops them while there is no connection, and set_status() makes up for that by
 * sending zones, controls and layer afresh. Speech runs beside this: handle_button_event() speaks
 * a press at once or parks the control in the pending list, and speak_control() later speaks the
 * parked control or repeats the last one spoken from that list. The pending list points into the
 * model, so both must be replaced together.
 */
#include "device/accessibility/accessibility_hub.hpp"

#include "app/core/event_thread.hpp"
#include "app/core/soft_assert_thread.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {
namespace {

// A control spoken this long ago or longer is not spoken again on a change.
constexpr std::chrono::nanoseconds respeak_window{100'000'000};

}  // namespace

// Sends the model's changes while the hub is enabled.
class accessibility_hub::control_model_observer final : public accessibility_control_model::observer {
public:
    // The raw pointer stays good because the hub owns this observer and can be neither copied nor
    // moved.
    explicit control_model_observer(accessibility_hub* hub) : hub_(hub) {}

    void control_data_changed(const accessible_control& control) override
    {
        // Only the user's switch is tested here; the sender tests the connection itself.
        if (hub_->enabled_) {
            hub_->sender_.set_control_data(control.zone_id, control.control_id, control.layer, 0, 0, control.text);
        }
    }
    void control_state_changed(const accessible_control& control) override
    {
        if (hub_->enabled_) {
            hub_->send_control_state(control);
        }
    }

private:
    accessibility_hub* hub_;
};

// The observer merely stores the pointer here. It is attached to a model in set_controls(), so no
// callback reaches a hub that is still being built.
accessibility_hub::accessibility_hub(accessibility_event_sender::send_function send, clock_function clock)
    : sender_(std::move(send)),
      clock_(std::move(clock)),
      model_observer_(std::make_shared<control_model_observer>(this))
{
}

accessibility_hub::~accessibility_hub() = default;

void accessibility_hub::record_owning_thread()
{
    // Relaxed order is enough, as the id is the only thing handed over: no other data is published
    // through it.
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

// The default argument is evaluated at the call, so the reported location is the operation that
// was called, not this helper. A default-constructed id stands for no thread, which lets the
// set-up calls pass before an owner is recorded.
void accessibility_hub::check_thread(const std::source_location& where) const
{
    const std::thread::id owner = owning_thread();
    if (owner != std::thread::id{}) {
        soft_assert_thread<event_thread>(owner == std::this_thread::get_id(), where);
    }
}

void accessibility_hub::set_zones(std::vector<accessible_zone> zones)
{
    zones_ = std::move(zones);
}

void accessibility_hub::set_controls(accessibility_control_model model)
{
    // The pending pointers refer to records of the old model and would dangle after the assignment
    // below.
    pending_.clear();
    deferred_disables_.clear();
    last_spoken_.reset();
    model_ = std::move(model);
    model_.set_observer(model_observer_);
    // A control is pending at most once and an id deferred at most once, so one slot per control
    // means that neither list has to grow while presses are handled.
    pending_.reserve(model_.controls().size());
    deferred_disables_.reserve(model_.controls().size());
}

void accessibility_hub::set_key_map(key_map map)
{
    keys_ = std::move(map);
}

std::optional<control_address> accessibility_hub::control_id_for_key(client_action_key key) const
{
    const auto found = keys_.find(key);
    if (found == keys_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<accessibility_control_type> accessibility_hub::control_type(std::uint32_t control_id) const
{
    const accessible_control* control = model_.find(control_id, layer_);
    if (!control) {
        return std::nullopt;
    }
    return control->type;
}

void accessibility_hub::set_enabled(bool enabled)
{
    check_thread();
    if (enabled == enabled_) {
        return;
    }
    if (!enabled) {
        // This also lowers the sender's connected flag, so is_active() turns false before the host
        // answers.
        sender_.disconnect();
        enabled_ = false;
        return;
    }
    if (!sender_.connected()) {
        sender_.connect();
    }
    enabled_ = true;
}

void accessibility_hub::set_status(protocol::accessibility_status status)
{
    check_thread();
    spdlog::debug("accessibility_hub::set_status: connected={}", status);
    // A repeated report must not replay the description. The host's confirmation of a disconnect
    // made here ends at this point too, as the flag is already down.
    if (status.connected == sender_.connected()) {
        return;
    }
    sender_.set_connected(status.connected);
    if (!status.connected) {
        return;
    }
    // The user may switch off between the request to connect and the host's answer. The late
    // connection is then turned down, which lowers the flag again.
    if (!enabled_) {
        sender_.disconnect();
        return;
    }
    // The description goes first, so that the screen reader knows the control before it is asked
    // to speak it. The request is emptied as it is taken, so it is not repeated at the next
    // connection.
    send_description();
    if (const auto request = std::exchange(speech_request_, std::nullopt)) {
        handle_button_event(*request);
    }
}

// Zones precede the controls that name them by id. Controls of both layers are sent, whichever is
// current, and the layer is selected last.
void accessibility_hub::send_description()
{
    for (const accessible_zone& zone : zones_) {
        sender_.create_zone(zone.zone_id, zone.name, zone.description);
    }
    for (const accessible_control& control : model_.controls()) {
        sender_.set_control_data(control.zone_id, control.control_id, control.layer, 0, 0, control.text);
        send_control_state(control);
    }
    sender_.switch_layer(layer_);
}

void accessibility_hub::send_control_state(const accessible_control& control)
{
    using type = accessibility_control_type;
    // This depends on the numeric order of the enumerators: a type with a higher value than silent
    // gets a warning and no state.
    if (control.type > type::silent) {
        spdlog::warn("accessibility_hub::on_control_state_changed: Not implemented yet ({})", control.type);
        return;
    }
    // A copy, so that the model keeps the real state. A button that is on goes out as no_state,
    // while its record still says on.
    accessibility_control_state state = control.state;
    // A plain button's on and off are not announced.
    if ((control.type == type::button || control.type == type::async_button) &&
        (state == accessibility_control_state::on || state == accessibility_control_state::off)) {
        state = accessibility_control_state::no_state;
    }
    sender_.set_control_state(control.zone_id, control.control_id, control.layer, state);
}

void accessibility_hub::set_shift_pressed(bool pressed)
{
    check_thread();
    const std::uint8_t layer = pressed ? shift_layer : normal_layer;
    if (layer == layer_) {
        return;
    }
    // Remembered while disabled as well, since lookups use it and the description ends with it.
    layer_ = layer;
    if (enabled_) {
        sender_.switch_layer(layer_);
    }
}

void accessibility_hub::update_control_data(client_action_key key, std::string_view text)
{
    check_thread();
    // The layer comes from the key's address, not from the current one, so a control can be
    // updated while the other layer is active.
    if (const auto control = control_id_for_key(key)) {
        model_.update_control_data(control->control_id, control->layer, text);
    }
}

void accessibility_hub::update_control_data(std::uint32_t control_id, std::uint8_t layer, std::string_view text)
{
    check_thread();
    model_.update_control_data(control_id, layer, text);
}

void accessibility_hub::update_control_type(std::uint32_t control_id, std::uint8_t layer,
                                            accessibility_control_type type)
{
    check_thread();
    model_.update_control_type(control_id, layer, type);
}

void accessibility_hub::update_control_state(std::uint32_t control_id, std::uint8_t layer,
                                             accessibility_control_state state)
{
    check_thread();
    model_.update_control_state(control_id, layer, state);
}

// Only a disable can be held back; other states go straight to the model. Applied at once, the
// disable would reach the screen reader before the speech that the press still waits for.
void accessibility_hub::apply_control_state(std::uint8_t layer, std::uint32_t control_id,
                                            accessibility_control_state state)
{
    check_thread();
    if (state == accessibility_control_state::disabled) {
        const accessible_control* pending = pending_control(control_id);
        if (pending && pending->state != accessibility_control_state::disabled) {
            // Recorded once, because speak_pending() removes a single entry.
            if (std::find(deferred_disables_.begin(), deferred_disables_.end(), control_id) ==
                deferred_disables_.end()) {
                deferred_disables_.push_back(control_id);
            }
            return;
        }
    }
    model_.update_control_state(control_id, layer, state);
}

void accessibility_hub::set_control_default(client_action_key key, std::string_view text,
                                            accessibility_control_state state, accessibility_control_type type)
{
    check_thread();
    const auto control = control_id_for_key(key);
    if (!control) {
        spdlog::warn("Could not find client_action_key to set control default: {}", describe_client_action_key(key));
        return;
    }
    model_.set_control_default(control->control_id, control->layer, text, state, type);
}

void accessibility_hub::reset_control_to_default(std::uint32_t control_id, std::uint8_t layer)
{
    check_thread();
    model_.reset_to_default(control_id, layer);
}

accessible_control* accessibility_hub::find(std::uint32_t control_id)
{
    return model_.find(control_id, layer_);
}

// Matches by id alone, so a press made with Shift held is still found after Shift is released.
// Null when no press of the control waits.
accessible_control* accessibility_hub::pending_control(std::uint32_t control_id) const
{
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [control_id](const accessible_control* c) { return c->control_id == control_id; });
    return found == pending_.end() ? nullptr : *found;
}

void accessibility_hub::handle_button_event(std::uint32_t control_id)
{
    check_thread();
    using type = accessibility_control_type;
    spdlog::trace("accessibility_hub: handle_button_event ({})", control_id);
    accessible_control* control = find(control_id);
    if (!control) {
        spdlog::warn("accessibility_hub::trigger_speech: Control id not found ({})", control_id);
        return;
    }
    // A second press before the data arrive adds nothing, so both lead to one speech.
    const auto wait = [this, control] {
        if (std::find(pending_.begin(), pending_.end(), control) == pending_.end()) {
            pending_.push_back(control);
        }
    };
    switch (control->type) {
    case type::async_toggle_button:
        if (control->state == accessibility_control_state::disabled) {
            sender_.trigger_speech(control->zone_id, control->control_id);
        } else {
            wait();
        }
        break;
    case type::async_button:
    case type::async_encoder:
        wait();
        break;
    case type::silent:
        break;
    default:
        sender_.trigger_speech(control->zone_id, control->control_id);
        break;
    }
}

// A waiting press takes precedence over a repeat. With neither, the update stays unspoken.
void accessibility_hub::speak_control(std::uint32_t control_id)
{
    check_thread();
    if (accessible_control* pending = pending_control(control_id)) {
        speak_pending(*pending);
    } else if (last_spoken_ && last_spoken_->control_id == control_id) {
        respeak_last();
    }
}

// The speech is triggered while the record still has its earlier state; a deferred disable follows
// it. The reference outlives the removal from the list, which holds only pointers.
void accessibility_hub::speak_pending(accessible_control& control)
{
    sender_.trigger_speech(control.zone_id, control.control_id);
    std::erase(pending_, &control);
    last_spoken_ = spoken{control.control_id, clock_()};
    const auto deferred = std::find(deferred_disables_.begin(), deferred_disables_.end(), control.control_id);
    if (deferred == deferred_disables_.end()) {
        // Otherwise a repeat could put back a state saved for a control spoken earlier.
        restore_saved_state_ = false;
        return;
    }
    deferred_disables_.erase(deferred);
    // Must be read before the update below overwrites it; respeak_last() needs it.
    saved_state_ = control.state;
    restore_saved_state_ = true;
    model_.update_control_state(control.control_id, control.layer, accessibility_control_state::disabled);
}

// Needs last_spoken_ to be set, which speak_control() checks. The time is not renewed by a repeat:
// after a speech at 0 ms, changes at 40 and 90 ms are spoken again, and one at 100 ms is not and
// ends the window.
void accessibility_hub::respeak_last()
{
    accessible_control* control = find(last_spoken_->control_id);
    if (!control || clock_() - last_spoken_->time >= respeak_window) {
        last_spoken_.reset();
        restore_saved_state_ = false;
        return;
    }
    // The disable came after the first speech, so the earlier state is put back for the repeat and
    // the disable applied again afterwards. Both updates pass through the observer, in step with
    // the trigger. A control that is no longer disabled keeps its newer state.
    if (restore_saved_state_ && control->state == accessibility_control_state::disabled) {
        model_.update_control_state(control->control_id, control->layer, saved_state_);
        sender_.trigger_speech(control->zone_id, control->control_id);
        model_.update_control_state(control->control_id, control->layer, accessibility_control_state::disabled);
        return;
    }
    sender_.trigger_speech(control->zone_id, control->control_id);
}

void accessibility_hub::request_speech(std::uint32_t control_id)
{
    check_thread();
    // There is one slot, so a later request replaces an earlier one. Without an active connection
    // it stays until set_status() takes it.
    speech_request_ = control_id;
    if (is_active()) {
        speech_request_.reset();
        handle_button_event(control_id);
    }
}

void accessibility_hub::cancel_speech_request(std::uint32_t control_id)
{
    check_thread();
    // An empty request equals no id, and a request for another control is left in place.
    if (speech_request_ == control_id) {
        speech_request_.reset();
    }
}

}  // namespace vq::odr::renderer
