/*
 * Two entry points take device actions and share send_to_daw. handle_client_action sends only
 * while no generic DAW is available and leaves the LEDs alone, while handle_unfocused_action sends
 * without that check, refreshes the LEDs and reports whether it consumed the action. In the other
 * direction, a DAW packet goes to the communicator, and the delegate, created from the
 * communicator's lights, is refreshed when a change is reported.
 */
#include "dawcontrol/mackie_control/mcu_client.hpp"

#include "device/global_state/global_state_model.hpp"

#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {
namespace {

using cursor = mcu_communicator::cursor;

const vq::symbol& joycoder_focus_name()
{
    static const vq::symbol name("joycoder");
    return name;
}

}  // namespace

// The delegate is built from communicator_, so the class has to declare communicator_ before
// delegate_: members are initialised in declaration order, not in the order written here.
mcu_client::mcu_client(std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                       pmx::pmx_device_specific_delegate_factory& factory, std::uint8_t group)
    : abstract_mcu_client(client_name()),
      communicator_(std::make_shared<mcu_communicator>(make_midi_sender(std::move(sender)), group)),
      delegate_(factory.create_mcu_delegate(communicator_->lights())),
      state_(factory.global_state())
{
    // The other methods use both pointers without a null check, so a missing one has to stop
    // construction here.
    if (!delegate_ || !state_) {
        throw std::invalid_argument("mcu_client: needs a delegate and the global state model");
    }
}

mcu_client::~mcu_client() = default;

client_odr_client_name mcu_client::client_name()
{
    static const client_odr_client_name name(vq::symbol("mackiecontrol"));
    return name;
}

bool mcu_client::send_to_daw(const client_action& action)
{
    using enum client_action_kind;
    // A turn carries a delta instead of a press or release, so it is handled before the pressed
    // state is worked out.
    if (const auto* turn = std::get_if<client_actions::joycoder_encoder_event>(&action)) {
        communicator_->send_jog(turn->delta);
        return true;
    }
    const bool pressed = is_press(action);
    switch (kind_of(action)) {
    case button_play:
        communicator_->send_play(pressed);
        return true;
    case button_stop:
        communicator_->send_stop(pressed);
        return true;
    case button_rec:
        communicator_->send_record(pressed);
        return true;
    case button_loop:
        communicator_->send_cycle(pressed);
        return true;
    case joycoder_up_event:
        communicator_->send_cursor(cursor::up, pressed);
        return true;
    case joycoder_down_event:
        communicator_->send_cursor(cursor::down, pressed);
        return true;
    case joycoder_left_event:
        communicator_->send_cursor(cursor::left, pressed);
        return true;
    case joycoder_right_event:
        communicator_->send_cursor(cursor::right, pressed);
        return true;
    default:
        return false;
    }
}

void mcu_client::handle_client_action(const client_action& action, bool /*focused*/)
{
    using enum client_action_kind;
    switch (kind_of(action)) {
    case focus_events_device_connection_state:
    case focus_events_secondary_focus_acquired:
    case focus_events_secondary_focus_released:
        return;
    default:
        break;
    }
    if (state_->genericdaw_available()) {
        return;
    }
    send_to_daw(action);
}

bool mcu_client::handle_unfocused_action(const client_action& action)
{
    using enum client_action_kind;
    if (send_to_daw(action)) {
        delegate_->refresh_leds();
        return true;
    }
    // These kinds send nothing to the DAW but still count as consumed.
    switch (kind_of(action)) {
    case button_tempo:
    case button_metro:
    case button_automation:
    case button_restart:
    case button_count_in:
    case joycoder_push_event:
    case joycoder_touch_event:
        delegate_->refresh_leds();
        return true;
    default:
        break;
    }
    if (const auto* acquired = std::get_if<client_actions::focus_events_secondary_focus_acquired>(&action)) {
        // The flag keeps acquire and release paired: for this domain, acquire, acquire, release,
        // release returns true, false, true, false, and the ring is switched only on the true
        // ones. Another domain is refused before the flag matters.
        if (acquired->domain != joycoder_focus_name() || joycoder_focus_) {
            return false;
        }
        joycoder_focus_ = true;
        delegate_->set_ring_active(true);
        delegate_->refresh_leds();
        return true;
    }
    if (const auto* released = std::get_if<client_actions::focus_events_secondary_focus_released>(&action)) {
        if (released->domain != joycoder_focus_name() || !joycoder_focus_) {
            return false;
        }
        joycoder_focus_ = false;
        delegate_->set_ring_active(false);
        return true;
    }
    return false;
}

void mcu_client::handle_midi_input(const midi::universal_packet& packet)
{
    // The packet is processed first, so the refresh runs after the communicator has taken in the
    // change.
    if (communicator_->process_midi(packet)) {
        delegate_->refresh_leds();
    }
}

}  // namespace vq::odr::renderer
