/*
 * Connects a DAW session to the device's controls, lights and mixer page. Incoming MIDI is parsed
 * and applied to the converter's state first; the mixer bridge, lights, accessibility texts and
 * focus requests then work from that state. In the other direction, button, knob and encoder
 * actions become converter commands, chosen by shift, page focus and track orientation. A session
 * opens with the DAW's hello and closes with its goodbye or the loss of the host connection, and
 * outside it device actions are ignored. Focus changes can be delayed by a timer that holds one
 * pending action, where a newer one replaces the older.
 */
#include "dawcontrol/generic_daw/genericdaw_client.hpp"

#include "base/midi/rate_limited_midi_sender.hpp"
#include "device/data_tracking/focus_changed_event.hpp"
#include "device/global_state/client_names.hpp"
#include "device/global_state/global_state_model.hpp"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vq::odr::renderer {

namespace {

using namespace std::chrono_literals;
using generic_daw::daw_command;
using generic_daw::daw_track_type;
using enum client_action_kind;

constexpr auto focus_follow_delay = 100ms;
constexpr auto rate_limit_delay = 1ms;
constexpr auto rate_limit_interval = 10ms;
constexpr std::uint8_t device_protocol_version = 4;
constexpr float tempo_tolerance = 0.0001F;

// The symbol is built on the first call rather than during static initialization, and later calls
// return the same object.
const vq::symbol& joycoder_focus_name()
{
    static const vq::symbol name("joycoder");
    return name;
}

// Gives the page name used in tracking events; volume and any unlisted kind share the default.
std::string_view mixer_focus_name(std::uint8_t kind)
{
    switch (kind) {
    case genericdaw_client::pan:
        return "pan";
    case genericdaw_client::parameters:
        return "parameters";
    default:
        return "volume";
    }
}

std::shared_ptr<generic_daw::IDawStateConverter> make_converter(
    std::shared_ptr<vq::midi_support::abstract_midi_sender> sender, boost::asio::io_context& context, bool rate_limit,
    std::uint8_t group)
{
    // The limiter wraps the given sender before the communicator is made, so commands and sysex
    // both pass through it. Without rate limiting the io_context is not used here.
    if (rate_limit) {
        sender = std::make_shared<vq::midi_support::rate_limited_midi_sender>(context, sender, rate_limit_delay,
                                                                              rate_limit_interval);
    }
    auto paths = generic_daw::make_genericdaw_communicator(group, std::move(sender));
    return std::make_shared<generic_daw::DawStateConverter>(std::move(paths.send_command), std::move(paths.send_sysex),
                                                            0);
}

// A turn's direction as one step.
int sign_of(std::int32_t steps)
{
    // The amount is dropped: 5 gives 1 and -3 gives -1. Zero counts as forward.
    return steps < 0 ? -1 : 1;
}

}  // namespace

// Asks for the instance's parameter page whenever the selection or the
// chain changes.
class genericdaw_client::plugin_chain_observer final : public models::device_plugin_chain_model::observer {
public:
    explicit plugin_chain_observer(genericdaw_client* client) : client_(client) {}

    void model_changed(const models::device_plugin_chain_model_data&) override { client_->request_parameter_page(); }
    void vts_plugin_index_changed(const models::device_plugin_chain_model_data&) override
    {
        client_->request_parameter_page();
    }

private:
    // Not owned. The plug-in chain model shares this observer and may outlive the client, so the
    // client's destructor must remove it.
    genericdaw_client* client_;
};

// Several members are built from others: the delegate needs the lights, and the mixer bridge needs
// the mixer model, the converter and the plug-in chain model. Members are initialized in the order
// the class declares them, so that order must keep the needed ones first. The accessibility hub
// and the tracker may be null, and their uses are guarded.
genericdaw_client::genericdaw_client(std::shared_ptr<accessibility_hub> accessibility,
                                     std::shared_ptr<models::fluxplay_engine_model> engine_model,
                                     std::shared_ptr<models::device_plugin_chain_model> plugin_chain_model,
                                     std::shared_ptr<abstract_data_tracker> tracker,
                                     std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                                     pmx::pmx_device_specific_delegate_factory& factory,
                                     boost::asio::io_context& context, bool rate_limit, std::uint8_t group)
    : abstract_dawcontrol_client(client_name()),
      accessibility_(std::move(accessibility)),
      engine_model_(std::move(engine_model)),
      plugin_chain_model_(std::move(plugin_chain_model)),
      tracker_(std::move(tracker)),
      converter_(make_converter(std::move(sender), context, rate_limit, group)),
      lights_(std::make_shared<genericdaw_state_model>()),
      delegate_(factory.create_genericdaw_delegate(lights_)),
      mixer_model_(std::make_shared<models::mixer_viewmodel>()),
      mixer_bridge_(mixer_model_, converter_, plugin_chain_model_),
      state_model_(factory.global_state()),
      plugin_chain_observer_(std::make_shared<plugin_chain_observer>(this)),
      focus_follow_timer_(context, [this] { run_pending_focus_action(); }, focus_follow_delay)
{
    // Throwing before add_observer matters: the destructor does not run for a client whose
    // constructor throws, so nothing would remove the observer again.
    if (!delegate_ || !state_model_ || !plugin_chain_model_ || !engine_model_) {
        throw std::invalid_argument("genericdaw_client: needs a delegate, the global state and its models");
    }
    mixer_bridge_.reset_mixer_tracks();
    converter_->set_device_protocol_version(device_protocol_version);
    plugin_chain_model_->add_observer(plugin_chain_observer_);
}

// The timer callback and the observer both reach the client through a raw pointer, so both are
// detached before the members are destroyed.
genericdaw_client::~genericdaw_client()
{
    focus_follow_timer_.cancel();
    pending_focus_action_.reset();
    plugin_chain_model_->remove_observer(plugin_chain_observer_);
}

client_odr_client_name genericdaw_client::client_name()
{
    return client_names().genericdaw;
}

// Control changes and sysex arrive separately but join in handle_daw_message; input that does not
// parse as a DAW message is ignored.
void genericdaw_client::handle_midi_input(const midi::universal_packet& packet)
{
    if (const auto message = generic_daw::parse_daw_control_change(packet)) {
        handle_daw_message(*message);
    }
}

void genericdaw_client::handle_sysex7(const midi::sysex7& message)
{
    if (const auto parsed = generic_daw::parse_daw_sysex(message)) {
        handle_daw_message(*parsed);
    }
}

// Applies one message in a fixed order: converter, session start or end, mixer bridge, then lights
// and the per-message reactions. It is also called with a made-up goodbye when the host connection
// is lost.
void genericdaw_client::handle_daw_message(const generic_daw::daw_message& message)
{
    // The connected flag is read before the converter sees the message, so a hello must be let
    // through explicitly or no session could start. A goodbye without a session is dropped here.
    if (!converter_->state().connected && !std::holds_alternative<generic_daw::daw_hello>(message)) {
        return;
    }
    // This has to come first, because the steps below read the converter's state and would
    // otherwise act on the values before this message.
    converter_->handle_daw_message(message);
    if (std::holds_alternative<generic_daw::daw_hello>(message)) {
        daw_hello();
    } else if (std::holds_alternative<generic_daw::daw_goodbye>(message)) {
        daw_goodbye();
    }
    mixer_bridge_.apply_daw_message(message);
    // After a goodbye the session is marked unavailable, so handling ends here; after a hello
    // daw_hello has just made it available and the lights are refreshed.
    if (!state_model_->genericdaw_available()) {
        return;
    }
    update_leds();
    if (const auto* flag = std::get_if<generic_daw::daw_flag_change>(&message)) {
        std::optional<client_action_kind> button;
        // These four flags are announced as on or off states. For example, controller 22 with any
        // nonzero value sets the loop button's control to on, provided the hub knows a control for
        // that key.
        switch (flag->controller) {
        case 19:
            button = button_count_in;
            break;
        case 22:
            button = button_loop;
            break;
        case 23:
            button = button_metro;
            break;
        case 35:
            button = button_automation;
            break;
        default:
            break;
        }
        if (button && accessibility_) {
            if (const auto control = accessibility_->control_id_for_key(make_client_action_key(*button))) {
                accessibility_->apply_control_state(control->layer, control->control_id,
                                                    flag->value != 0 ? accessibility_control_state::on
                                                                     : accessibility_control_state::off);
            }
        }
    } else if (const auto* state = std::get_if<generic_daw::daw_state_message>(&message)) {
        handle_state_message(*state);
    } else if (std::holds_alternative<generic_daw::track_orientation_change>(message)) {
        // The orientation decides which encoder directions move through tracks and which through
        // clips, so the spoken texts change with it.
        describe_encoder();
    }
}

// Opens the session on the volume page. Availability is set first, since device actions and the
// plug-in chain's activation depend on it. A repeated hello runs all of this again.
void genericdaw_client::daw_hello()
{
    state_model_->set_genericdaw_available(true);
    set_mixer_focus(volume);
    // An empty monostate means that this client should take the focus, while a string means that
    // the focus should follow that text. Either a focus text or the DAW's name may replace or
    // cancel this request before the timer fires.
    pending_focus_action_ = std::monostate{};
    focus_follow_timer_.notify();
    converter_->send_device_hello();
    loop_adjusted_ = false;
    // The sender stays in the plug-in chain model after the client is gone. Capturing the
    // converter weakly keeps the model from extending its lifetime and turns a late selection into
    // no action.
    plugin_chain_model_->set_selection_sender(
        [converter = std::weak_ptr(converter_)](const std::vector<std::uint8_t>& path) {
            if (const auto alive = converter.lock()) {
                alive->send_plugin_selection(path);
            }
        });
    // In a first session this leaves the chain inactive until a complete chain has arrived,
    // because plugin_chain_received_ is still false.
    update_plugin_chain_active();
}

// Closes the session and returns the mixer page and plug-in chain to their empty state. The
// pending focus action is dropped first, so that a delayed request cannot bring this client back
// after the DAW has left.
void genericdaw_client::daw_goodbye()
{
    pending_focus_action_.reset();
    focus_follow_timer_.cancel();
    state_model_->set_genericdaw_available(false);
    mixer_model_->set_page_style(0);
    mixer_bridge_.reset_mixer_tracks();
    mixer_model_->notify_model_changed();
    plugin_chain_received_ = false;
    plugin_chain_model_->reset();
    // The focus is released just when this client holds it, but standalone MIDI is requested in
    // either case.
    if (focused_) {
        perform_action(actions::device_actions::release_focus{client_name()});
    }
    perform_action(actions::device_actions::request_focus{client_names().standalone_midi});
    update_plugin_chain_active();
}

// Reacts to values the converter has already stored. The message itself serves to select the case
// and, for the plug-in chain, to recognize its last chunk.
void genericdaw_client::handle_state_message(const generic_daw::daw_state_message& message)
{
    const generic_daw::daw_state& state = converter_->state();
    switch (message.id) {
    case 7:
        // A known name that does not start with "Logic", such as "Live", takes the focus at once
        // and cancels the request waiting since the hello. With "Logic Pro" or an empty name that
        // request stays on the timer, and later focus texts are delayed as well.
        if (!state.daw_name.empty() && !state.daw_name.starts_with("Logic")) {
            focus_follow_debounced_ = false;
            pending_focus_action_.reset();
            focus_follow_timer_.cancel();
            perform_action(actions::device_actions::request_focus{client_name()});
        } else {
            focus_follow_debounced_ = true;
        }
        break;
    case 25: {
        auto& configuration = engine_model_->data().midi_configuration;
        // Tempos come from a division and may differ by rounding. A change from 120 to 120.00005
        // stays within the tolerance and notifies nobody; a change to 120.01 does.
        if (std::fabs(configuration.tempo - state.tempo) > tempo_tolerance) {
            configuration.tempo = state.tempo;
            engine_model_->notify_midi_configuration_changed();
        }
        break;
    }
    case 0x41:
        // In delayed mode a new text overwrites the pending one, so a quick series of focus
        // changes ends in one action for the latest text. Otherwise each text is followed
        // immediately.
        if (focus_follow_debounced_) {
            pending_focus_action_ = state.focus_follow_text;
            focus_follow_timer_.notify();
        } else {
            perform_action(actions::device_actions::follow_genericdaw_focus{state.focus_follow_text});
        }
        break;
    case 0x70:
        // The selection is made whether or not there is a tracker; recording additionally needs a
        // returned name.
        if (const auto name = plugin_chain_model_->select_from_daw(state.plugin_selection_path); name && tracker_) {
            protocol::data_tracking_event event{"DAW Plugin Selected", *name, {}};
            add_daw_properties(event);
            tracker_->record_event(event);
        }
        break;
    case 0x71:
        // Waits for the last chunk: with value 3, indexes 0 and 1 are passed over and index 2
        // matches. Value 0 is accepted with any index.
        if (message.value == 0 || message.value == message.index + 1) {
            // An empty chain makes the plug-in button unavailable but still counts as received, so
            // the chain model becomes active.
            state_model_->set_plugin_button_available(state.plugin_chain_count != 0);
            plugin_chain_received_ = true;
            update_plugin_chain_active();
        }
        break;
    default:
        break;
    }
}

// Timer callback. It may find nothing to do, since a goodbye or an immediate focus request clears
// the pending action.
void genericdaw_client::run_pending_focus_action()
{
    if (!pending_focus_action_) {
        return;
    }
    // The action is moved out and the slot cleared before it is performed, so an action queued
    // meanwhile is not erased afterwards.
    const pending_focus_action action = std::move(*pending_focus_action_);
    pending_focus_action_.reset();
    if (const auto* text = std::get_if<std::string>(&action)) {
        perform_action(actions::device_actions::follow_genericdaw_focus{*text});
    } else {
        perform_action(actions::device_actions::request_focus{client_name()});
    }
}

// Both conditions are needed: an open session alone says nothing about the plug-ins, and a
// received chain has no use once the session ends. Callers run this after changing either one.
void genericdaw_client::update_plugin_chain_active()
{
    plugin_chain_model_->set_active(state_model_->genericdaw_available() && plugin_chain_received_);
}

// Rebuilds the light state from the converter instead of tracking single changes, so calling it
// more than once does no harm. The delegate was created with the same lights object, which is why
// the fields are written in place before the refresh.
void genericdaw_client::update_leds()
{
    const generic_daw::daw_state& state = converter_->state();
    genericdaw_state_model& lights = *lights_;
    lights.playing = state.flag_16();
    lights.recording = state.flag_18();
    lights.count_in = state.flag_19();
    lights.stopped = state.flag_20();
    lights.loop = state.flag_22();
    lights.metronome = state.flag_23();
    // The light has two levels here, 2 when the flag is set and 1 otherwise; it is not given 0.
    lights.tempo = converter_->tempo_flag() ? 2 : 1;
    lights.can_undo = state.flag_32();
    lights.can_redo = state.flag_33();
    lights.can_quantize = state.flag_34();
    lights.automation = state.flag_35();
    lights.navigation_a = {state.flag_48_bit0(), state.flag_48_bit1()};
    lights.can_page_previous = state.flag_49_bit0();
    lights.can_page_next = state.flag_49_bit1();
    lights.navigation_b = {state.flag_50_bit0(), state.flag_50_bit1()};
    lights.has_previous_plugin = state.flag_54_bit0();
    lights.has_next_plugin = state.flag_54_bit1();
    lights.parameter_page = state.parameter_page_index;
    lights.parameter_page_count = state.parameter_page_value;
    lights.orientation = state.track_orientation != 0;
    delegate_->refresh_leds();
}

// Entry point for device actions during a session. Loss of the host connection is handled before
// the focus check, so it ends the session even when another client has the focus.
void genericdaw_client::handle_client_action(const client_action& action, bool focused)
{
    if (!state_model_->genericdaw_available()) {
        return;
    }
    if (const auto* connection = std::get_if<client_actions::focus_events_device_connection_state>(&action)) {
        if (!connection->host_connected) {
            // Sending a goodbye through the normal path also updates the converter and the mixer
            // bridge, which a direct call to daw_goodbye would leave out.
            handle_daw_message(generic_daw::daw_goodbye{});
        }
        return;
    }
    if (!focused) {
        // Without focus, knobs, display buttons and the page and preset buttons are ignored here.
        // The transport buttons, the encoder and shift still pass.
        switch (kind_of(action)) {
        case erp_event:
        case button_preset_previous:
        case button_preset_next:
        case button_page_left:
        case button_page_right:
        case display_button:
            return;
        default:
            break;
        }
    }
    handle_device_action(action);
    const client_action_kind kind = kind_of(action);
    // Undo, redo and shift refresh the lights without focus too; other actions do so when this
    // client is focused.
    if (focused_ || kind == button_undo || kind == button_redo || kind == button_shift) {
        update_leds();
    }
}

// Offers the action to the transport and encoder handling first and deals with the rest here.
// Presses and releases of the page and preset buttons are both consumed, but just the press sends
// a step.
void genericdaw_client::handle_device_action(const client_action& action)
{
    if (handle_transport_or_joycoder(action)) {
        return;
    }
    const bool down = is_press(action);
    switch (kind_of(action)) {
    case button_preset_previous:
    case button_preset_next:
        if (down) {
            converter_->send_step(daw_command::preset_navigation, kind_of(action) == button_preset_next);
        }
        return;
    case button_page_left:
    case button_page_right:
        if (down) {
            converter_->send_step(daw_command::page_navigation, kind_of(action) == button_page_right);
        }
        return;
    case button_shift:
        // Shift is sent on press and release alike. The two calls that follow read shift_held()
        // and not this action, so that must already reflect the new position.
        converter_->send_shift(down);
        if (focused_) {
            set_track_control_mode();
        }
        describe_encoder();
        return;
    case erp_event:
        handle_knob(std::get<client_actions::erp_event>(action));
        return;
    case display_button:
        handle_display_button(std::get<client_actions::display_button>(action));
        return;
    default:
        return;
    }
}

// Shared by focused and unfocused handling. The result tells whether the action belongs to this
// group, not whether something was sent: releasing play returns true without a command, which
// keeps callers from treating it further.
bool genericdaw_client::handle_transport_or_joycoder(const client_action& action)
{
    const client_action_kind kind = kind_of(action);
    const bool down = is_press(action);
    const auto button = [&](daw_command command) {
        if (down) {
            converter_->send_button(command);
        }
        return true;
    };
    switch (kind) {
    case button_play:
        return button(daw_command::play);
    case button_stop:
        return button(daw_command::stop);
    case button_rec:
        return button(daw_command::record);
    case button_undo:
        return button(daw_command::undo);
    case button_redo:
        return button(daw_command::redo);
    case button_tempo:
        return button(daw_command::tempo_button);
    case button_metro:
        return button(daw_command::metronome);
    case button_quantize:
        return button(daw_command::quantize);
    case button_automation:
        return button(daw_command::automation);
    case button_restart:
        return button(daw_command::restart);
    case button_count_in:
        return button(daw_command::count_in);
    case button_loop:
        // Loop acts on release so that holding it can serve as a modifier. Press and release sends
        // the loop command. Press, turn and release adjusts the loop instead: the turn sets
        // loop_adjusted_, the release sends nothing and clears it for the next press.
        if (!down) {
            if (!loop_adjusted_) {
                converter_->send_button(daw_command::loop);
            }
            loop_adjusted_ = false;
        }
        return true;
    case joycoder_push_event:
        return button(shift_held() ? daw_command::shift_encoder_push : daw_command::encoder_push);
    case joycoder_up_event:
    case joycoder_down_event:
    case joycoder_left_event:
    case joycoder_right_event:
        if (down) {
            handle_direction(kind);
        }
        return true;
    case joycoder_encoder_event: {
        const std::int32_t steps = std::get<client_actions::joycoder_encoder_event>(action).delta;
        // A held loop button takes precedence over shift. With shift, on the parameters page or in
        // encoder parameter mode, the full amount is kept, so a turn of 3 sends 3.0; in the other
        // cases it sends a single step of 1.
        if (delegate_->loop_held()) {
            loop_adjusted_ = true;
            converter_->send_loop_encoder_steps(sign_of(steps));
        } else if (shift_held() && ((focused_ && mixer_model_->focus() == parameters) || encoder_parameter_mode_)) {
            converter_->send_encoder_delta(static_cast<float>(steps));
        } else {
            converter_->send_encoder_steps(sign_of(steps));
        }
        return true;
    }
    default:
        return false;
    }
}

// With orientation 0, up and down move through clips and left and right through tracks. Any other
// orientation swaps the two, with an exception for left and right on the mixer pages. With shift,
// up and down pick the knobs' target instead and left and right do nothing.
void genericdaw_client::handle_direction(client_action_kind kind)
{
    const bool vertical = kind == joycoder_up_event || kind == joycoder_down_event;
    const bool next = kind == joycoder_down_event || kind == joycoder_right_event;
    const bool orientation = converter_->state().track_orientation != 0;
    if (vertical) {
        if (shift_held()) {
            const std::uint8_t target = kind == joycoder_up_event ? pan : volume;
            // Without focus the shifted press is consumed without effect. Repeating the direction
            // of the current target skips the page update and its notification.
            if (focused_ && mixer_model_->focus() != target) {
                delegate_->set_page_state(target);
                mixer_model_->set_focus(target);
                mixer_model_->notify_property_changed();
            }
            return;
        }
        converter_->send_step(orientation ? daw_command::track_navigation : daw_command::clip_navigation, next);
        return;
    }
    if (shift_held()) {
        return;
    }
    // When the orientation is not 0, left and right normally move through clips. With focus
    // outside the parameters page they move through tracks, so there both axes do the same.
    const bool tracks = !orientation || (focused_ && !state_model_->parameters_page_active());
    converter_->send_step(tracks ? daw_command::track_navigation : daw_command::clip_navigation, next);
}

// Scales a turn for the DAW's value resolution and sends it to the target of the current page.
// Encoders are numbered 1 to 8 and become indexes 0 to 7; other numbers and turns of zero are
// ignored.
void genericdaw_client::handle_knob(const client_actions::erp_event& knob)
{
    if (knob.delta == 0.0F || knob.encoder < 1 || knob.encoder > 8) {
        return;
    }
    float delta = knob.delta;
    // A delta of 0.01 becomes 0.24 at resolution 0, or 0.08 with shift. At resolution 1 it becomes
    // 0.16 and shift makes no difference. In high resolution it stays 0.01, or 0.001 with shift.
    switch (converter_->value_resolution()) {
    case 0:
        delta *= shift_held() ? 8.0F : 24.0F;
        break;
    case 1:
        delta *= 16.0F;
        break;
    default:
        if (shift_held()) {
            delta *= 0.1F;
        }
        break;
    }
    const auto index = static_cast<std::uint8_t>(knob.encoder - 1);
    switch (mixer_model_->focus()) {
    case volume:
        converter_->change_track_volume(index, delta);
        break;
    case pan:
        converter_->change_track_pan(index, delta);
        break;
    case parameters:
        converter_->change_parameter(index, delta);
        break;
    default:
        break;
    }
}

void genericdaw_client::handle_display_button(const client_actions::display_button& button)
{
    if (!button.pressed) {
        return;
    }
    // On the parameters page the buttons belong to the plug-in chain, which gets the number as it
    // came, still counted from 1.
    if (mixer_model_->focus() == parameters) {
        plugin_chain_model_->press_display_button(button.button, true);
        return;
    }
    // Checked before the subtraction, because button 0 would turn into index 255 in the unsigned
    // byte.
    if (button.button < 1) {
        return;
    }
    const auto index = static_cast<std::uint8_t>(button.button - 1);
    const auto& tracks = converter_->state().tracks;
    // The size test must stay first, since the two type tests read the track at that index. Master
    // and empty tracks take neither mute nor solo from here.
    if (index >= tracks.size() || tracks[index].type == daw_track_type::master ||
        tracks[index].type == daw_track_type::empty) {
        return;
    }
    converter_->send_track_command(shift_held() ? daw_command::track_solo : daw_command::track_mute, index);
}

// Handles what reaches the client without page focus: the encoder's secondary focus, its touch,
// and the transport group. It returns true for actions it has handled, and false without a
// session.
bool genericdaw_client::handle_unfocused_action(const client_action& action)
{
    if (!state_model_->genericdaw_available()) {
        return false;
    }
    if (const auto* acquired = std::get_if<client_actions::focus_events_secondary_focus_acquired>(&action)) {
        // Another domain, or a focus already held, is reported as not handled, so the ring lights
        // are not set twice.
        if (acquired->domain != joycoder_focus_name() || joycoder_focus_) {
            return false;
        }
        // Set before describe_encoder, which reads it to choose between neutral and specific
        // texts.
        joycoder_focus_ = true;
        delegate_->set_ring_leds(true);
        update_leds();
        describe_encoder();
        return true;
    }
    if (const auto* released = std::get_if<client_actions::focus_events_secondary_focus_released>(&action)) {
        if (released->domain != joycoder_focus_name() || !joycoder_focus_) {
            return false;
        }
        joycoder_focus_ = false;
        delegate_->set_ring_leds(false);
        describe_encoder();
        return true;
    }
    if (kind_of(action) == joycoder_touch_event) {
        update_leds();
        return true;
    }
    if (handle_transport_or_joycoder(action)) {
        update_leds();
        return true;
    }
    return false;
}

// Hands over the mixer model before requesting the page that shows it. The track control mode is
// brought up to date because shift changes without focus do not update it.
void genericdaw_client::focus_acquired()
{
    perform_action(actions::device_actions::set_odr_model{vq::symbol("mixer"), mixer_model_});
    set_track_control_mode();
    delegate_->set_page_leds(true);
    focused_ = true;
    update_leds();
    perform_action(actions::device_actions::set_page{vq::symbol("mixer")});
}

void genericdaw_client::focus_released()
{
    delegate_->set_page_leds(false);
    focused_ = false;
}

// Mode 1 goes with held shift and 0 without; observers are notified just when the mode differs.
void genericdaw_client::set_track_control_mode()
{
    const std::uint8_t mode = shift_held() ? 1 : 0;
    if (mixer_model_->track_control_mode() != mode) {
        mixer_model_->set_track_control_mode(mode);
        mixer_model_->notify_property_changed();
    }
}

// Switches between the volume, pan and parameters pages. The kind is kept twice: mixer_focus_
// names the page in tracking events, while the model's focus decides what knobs and buttons act
// on. They are compared separately because handle_direction changes the model's focus alone.
void genericdaw_client::set_mixer_focus(std::uint8_t kind)
{
    if (kind != mixer_focus_) {
        // Must precede the recording, which takes the new page's name from this member.
        mixer_focus_ = kind;
        record_focus_event("", std::nullopt);
    }
    const bool parameters_page = kind == parameters;
    state_model_->set_parameters_page_active(parameters_page);
    // On the parameters page the focus follows the plug-in the DAW focuses,
    // and the Plug-in button lights in place of the DAW button.
    state_model_->set_follow_daw_plugin(parameters_page);
    converter_->send_parameters_page(parameters_page);
    if (mixer_model_->focus() != kind) {
        delegate_->set_page_state(kind);
        mixer_model_->set_focus(kind);
        mixer_model_->notify_property_changed();
    }
    // Runs even when the kind is unchanged, which also refreshes the lights.
    request_parameter_page();
}

// Asks for the plug-in's own parameter page when this client is focused on parameters, the chain
// has an enabled host slot with an instance, and that slot is the selected one. If another plug-in
// is selected, the request is left out. The lights are refreshed in each case.
void genericdaw_client::request_parameter_page()
{
    const auto& chain = plugin_chain_model_->get_data();
    if (focused_ && mixer_model_->focus() == parameters && chain.host_slot_enabled && chain.host_instance &&
        plugin_chain_model_->host_slot_index() == chain.selected_index) {
        perform_action(actions::device_actions::request_instance_focus{vq::symbol("parameter")});
    }
    update_leds();
}

void genericdaw_client::add_daw_properties(protocol::data_tracking_event& event) const
{
    event.extra_values["DAW Name"] = protocol::property_value{converter_->state().daw_name};
    // Widened explicitly so that the property holds a 64-bit number and not a byte.
    event.extra_values["DAW Major Version"] =
        protocol::property_value{std::uint64_t{converter_->state().daw_major_version}};
}

// Returns false when there is no tracker, which tells the caller that nothing was recorded.
bool genericdaw_client::record_focus_change(const focus_change_record& change)
{
    if (!tracker_) {
        return false;
    }
    record_focus_event(change.previous_page, change.button);
    return true;
}

// Page changes from set_mixer_focus pass an empty previous page and no button; record_focus_change
// supplies both.
void genericdaw_client::record_focus_event(std::string_view previous_page, const std::optional<client_action>& button)
{
    if (!tracker_) {
        return;
    }
    auto event = make_focus_changed_tracking_event(client_name(), mixer_focus_name(mixer_focus_), previous_page, button);
    add_daw_properties(event);
    tracker_->record_event(event);
}

// Sets the spoken texts of the five encoder directions from shift, focus, page and orientation. It
// therefore runs when shift, the orientation or the encoder's secondary focus changes.
void genericdaw_client::describe_encoder()
{
    if (!accessibility_) {
        return;
    }
    const bool shift = shift_held();
    const auto describe = [this](client_action_kind kind, std::string_view text) {
        accessibility_->set_control_default(make_client_action_key(kind), text, accessibility_control_state::no_state,
                                            accessibility_control_type::button);
    };
    // Neutral names are used while the client lacks the encoder's focus, and also for shift
    // without page focus, where the four directions have no effect.
    if (!joycoder_focus_ || (!focused_ && shift)) {
        describe(joycoder_push_event, "4-D encoder Push");
        describe(joycoder_up_event, "4-D encoder Up");
        describe(joycoder_down_event, "4-D encoder Down");
        describe(joycoder_left_event, "4-D encoder Left");
        describe(joycoder_right_event, "4-D encoder Right");
        return;
    }
    const bool parameters_page = state_model_->parameters_page_active();
    if (!shift) {
        if (converter_->state().track_orientation == 0) {
            describe(joycoder_left_event, "Previous Track");
            describe(joycoder_right_event, "Next Track");
            describe(joycoder_up_event, "Previous Clip");
            describe(joycoder_down_event, "Next Clip");
        } else if (!focused_ || parameters_page) {
            describe(joycoder_left_event, "Previous Clip");
            describe(joycoder_right_event, "Next Clip");
            describe(joycoder_up_event, "Previous Track");
            describe(joycoder_down_event, "Next Track");
        } else {
            // Here both axes move through tracks, matching the exception in handle_direction.
            describe(joycoder_left_event, "Previous Track");
            describe(joycoder_up_event, "Previous Track");
            describe(joycoder_right_event, "Next Track");
            describe(joycoder_down_event, "Next Track");
        }
    } else {
        const bool switches = focused_ && !parameters_page;
        describe(joycoder_up_event, switches ? "Switch encoder focus to panorama" : "4-D encoder Up");
        describe(joycoder_down_event, switches ? "Switch encoder focus to volume" : "4-D encoder Down");
        describe(joycoder_left_event, "4-D encoder Left");
        describe(joycoder_right_event, "4-D encoder Right");
    }
    // The push follows shift alone, just as the encoder's push command does, so it is described
    // once for all orientations and pages.
    describe(joycoder_push_event, shift ? "Stop current track" : "Play current clip");
}

}  // namespace vq::odr::renderer
