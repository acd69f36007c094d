/*
 * Keeps the device's picture of the connected DAW and speaks to it in both directions. Incoming
 * messages are sorted by type and written into one state object; outgoing calls become either a
 * command with a 7-bit value or a SysEx message and leave through the two sender functions given
 * at construction. The directions meet in the state: the high-resolution flag set by the DAW
 * decides how a volume, pan or parameter turn is sent. A hello starts the session over but keeps
 * the tracks.
 */
#include "dawcontrol/generic_daw/daw_state_converter.hpp"

#include "dawcontrol/generic_daw/daw_values.hpp"
#include "base/util/overloaded.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vq::generic_daw {

namespace {

constexpr std::uint8_t tempo_id = 25;
constexpr std::uint8_t high_resolution_change_id = 0x7F;
constexpr std::uint8_t plugin_selection_id = 0x70;
// Sent for a step back: 127 is -1 in 7-bit two's complement, the counterpart of the 1 for a step
// forward.
constexpr std::uint8_t previous_value = 127;
constexpr std::uint8_t max_index = 7;
// A DAW that reports a higher version is treated as speaking this one.
constexpr std::uint8_t max_daw_protocol_version = 4;

// Steps as one 7-bit two's-complement value within -63..63.
std::uint8_t step_value(int steps)
{
    // -1 becomes 127 and -63 becomes 65. Clamping comes first because an unclamped 100 would be
    // read as -28 on the other side.
    return static_cast<std::uint8_t>(std::clamp(steps, -63, 63) & 0x7F);
}

std::string text_of(const std::vector<std::uint8_t>& payload)
{
    return {payload.begin(), payload.end()};
}

// Gives selected_track() something to refer to when there are no tracks. It is static, so the
// reference stays valid after the call.
const daw_track& empty_track()
{
    static const daw_track track;
    return track;
}

}  // namespace

// Codes outside 1 to 6, 0 included, count as an empty track.
daw_track_type track_type_from_code(std::uint8_t code)
{
    switch (code) {
    case 1:
        return daw_track_type::generic_track;
    case 2:
        return daw_track_type::midi;
    case 3:
        return daw_track_type::audio;
    case 4:
        return daw_track_type::group;
    case 5:
        return daw_track_type::return_bus;
    case 6:
        return daw_track_type::master;
    default:
        return daw_track_type::empty;
    }
}

// Either sender may be empty, and sending through it then does nothing. The default orientation is
// kept apart from the state because each hello returns to it.
DawStateConverter::DawStateConverter(command_function command_sender, sysex_function sysex_sender,
                                     std::uint32_t default_track_orientation)
    : command_sender_(std::move(command_sender)),
      sysex_sender_(std::move(sysex_sender)),
      default_track_orientation_(default_track_orientation)
{
    state_.track_orientation = default_track_orientation;
}

// Old tracks are replaced in number and content, so pointers and references to them must not be
// kept across this call.
void DawStateConverter::reset_tracks()
{
    state_.tracks.assign(daw_state::track_count_after_reset, daw_track{});
}

void DawStateConverter::send(daw_command command, std::uint8_t value) const
{
    if (command_sender_) {
        command_sender_(command, value);
    }
}

// Framing masks id, value and index but not the payload, so its bytes must already be below 0x80.
void DawStateConverter::send_message(std::uint8_t id, std::uint8_t value, std::uint8_t index,
                                     const std::vector<std::uint8_t>& payload) const
{
    if (sysex_sender_) {
        sysex_sender_(make_daw_sysex(id, value, index, payload));
    }
}

void DawStateConverter::send_device_hello()
{
    // Reports the device's own version; the one the DAW names in its hello is stored separately.
    send(daw_command::hello, state_.device_protocol_version);
}

void DawStateConverter::send_button(daw_command command)
{
    // Only a press is sent; a release has no value here.
    send(command, 1);
}

void DawStateConverter::send_step(daw_command navigation, bool next)
{
    send(navigation, next ? 1 : previous_value);
}

void DawStateConverter::send_shift(bool pressed)
{
    send(daw_command::shift, pressed ? 1 : 0);
}

void DawStateConverter::send_parameters_page(bool active)
{
    send(daw_command::parameters_page, active ? 1 : 0);
}

void DawStateConverter::send_encoder_steps(int steps)
{
    send(daw_command::encoder_steps, step_value(steps));
}

void DawStateConverter::send_loop_encoder_steps(int steps)
{
    send(daw_command::loop_encoder_steps, step_value(steps));
}

void DawStateConverter::send_encoder_delta(float delta)
{
    // The encoding is given the device's protocol version, not the DAW's.
    send(daw_command::encoder_delta, relative_delta_value(state_.device_protocol_version, delta));
}

void DawStateConverter::send_delta_101(float delta)
{
    send(daw_command::delta_101, relative_delta_value(state_.device_protocol_version, delta));
}

void DawStateConverter::send_tempo(float bpm)
{
    // The tempo needs more than one data byte, so it travels in a payload, and value and index
    // stay 0.
    const auto groups = tempo_payload(bpm);
    send_message(tempo_id, 0, 0, {groups.begin(), groups.end()});
}

// The path gives a position at each level of the chain. The first level goes into the index byte
// and the others into the payload: the path 2, 0, 5 is sent as index 2 with payload 0, 5.
void DawStateConverter::send_plugin_selection(const std::vector<std::uint8_t>& path)
{
    // A level over 127 does not fit into a data byte, and cutting it down would select something
    // else. Nothing is sent then and the stored path stays as it was.
    if (std::any_of(path.begin(), path.end(), [](std::uint8_t level) { return level > 0x7F; })) {
        spdlog::warn("DawStateConverter: a plug-in selection path holds a sibling past 127; not sent");
        return;
    }
    state_.plugin_selection_path = path;
    // An empty path has no front element; it is sent as index 0 with no payload.
    const std::uint8_t first = path.empty() ? 0 : path.front();
    send_message(plugin_selection_id, 0, first,
                 path.empty() ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>(path.begin() + 1, path.end()));
}

void DawStateConverter::send_track_command(daw_command command, std::uint8_t index)
{
    if (index <= max_index) {
        send(command, index);
    }
}

// Common path of volume, pan and parameter turns. In high resolution they share one SysEx id and
// the kind tells them apart. Otherwise each index has its own command, counted up from
// first_command: pan of track 3 is 88 + 3 = 91.
void DawStateConverter::change(std::uint8_t kind, daw_command first_command, std::uint8_t index, float delta,
                               bool needs_delta)
{
    // Only parameter turns ask for this early check. Volume and pan turns skip it and meet the
    // same test further down, on the way to a short command.
    if (needs_delta && (delta == 0.0F || index > max_index)) {
        return;
    }
    // Without a SysEx sender the turn still goes out as a short command, even if the DAW asked for
    // high resolution.
    if (state_.high_resolution && sysex_sender_) {
        const auto value = high_resolution_delta(delta);
        send_message(high_resolution_change_id, kind, index, {value.begin(), value.end()});
        return;
    }
    // An index past 7 would run into the next group: 80 + 8 is already the first pan command.
    if (delta != 0.0F && index <= max_index) {
        send(static_cast<daw_command>(static_cast<std::uint8_t>(first_command) + index),
             relative_delta_value(state_.device_protocol_version, delta));
    }
}

void DawStateConverter::change_track_volume(std::uint8_t index, float delta)
{
    change(0, static_cast<daw_command>(80), index, delta, false);
}

void DawStateConverter::change_track_pan(std::uint8_t index, float delta)
{
    change(1, static_cast<daw_command>(88), index, delta, false);
}

void DawStateConverter::change_parameter(std::uint8_t index, float delta)
{
    change(2, static_cast<daw_command>(112), index, delta, true);
}

// Below DAW version 4 the result is 0 even when the high-resolution flag is set; from 4 on the
// flag chooses between 1 and 2.
std::uint8_t DawStateConverter::value_resolution() const
{
    if (state_.daw_protocol_version < 4) {
        return 0;
    }
    return state_.high_resolution ? 2 : 1;
}

bool DawStateConverter::tempo_flag() const
{
    // Device versions below 3 count as having the flag; from 3 on the value stored from the DAW
    // decides.
    return state_.device_protocol_version < 3 || state_.flag_24();
}

std::size_t DawStateConverter::selected_track_index() const
{
    // The first track marked as selected wins. A result of 0 can mean the first track, no
    // selection or an empty list, so callers must check it against the list before indexing.
    const auto found = std::find_if(state_.tracks.begin(), state_.tracks.end(),
                                    [](const daw_track& track) { return track.selected; });
    return found == state_.tracks.end() ? 0 : static_cast<std::size_t>(found - state_.tracks.begin());
}

const daw_track& DawStateConverter::selected_track() const
{
    // Index 0 is not valid in an empty list, hence the separate case. The reference holds until
    // the track list is replaced.
    return state_.tracks.empty() ? empty_track() : state_.tracks[selected_track_index()];
}

// Null for an index without a track, which lets the handlers drop such messages.
daw_track* DawStateConverter::track_at(std::uint8_t index)
{
    return index < state_.tracks.size() ? &state_.tracks[index] : nullptr;
}

// Puts what belonged to the previous session back to its start. Tracks, tempo and the flags not
// named here stay as they are.
void DawStateConverter::hello(std::uint8_t version)
{
    // A fresh state supplies the parameters' initial values, so they are not repeated here.
    const daw_state initial;
    state_.connected = true;
    state_.track_orientation = default_track_orientation_;
    // Version 9 is stored as 4, version 2 stays 2.
    state_.daw_protocol_version = std::min(version, max_daw_protocol_version);
    state_.set_flag(static_cast<std::uint8_t>(daw_command::preset_navigation), 0);
    state_.plugin_chain.clear();
    state_.plugin_chain_count = 0;
    state_.parameters = initial.parameters;
    state_.plugin_selection_path.clear();
    state_.parameter_page_value = 0;
    state_.parameter_page_index = 0;
    state_.preset_name.clear();
    state_.daw_name.clear();
    state_.daw_major_version = 0;
    state_.daw_version_index = 0;
    state_.high_resolution = false;
    // A half-received chain must not be completed by chunks of the new session.
    chain_chunks_.reset();
}

// Updates the state and sends nothing, except for the echo. A message that names a missing track
// or parameter slot changes nothing.
void DawStateConverter::handle_daw_message(const daw_message& message)
{
    std::visit(vq::util::overloaded{
                   [this](const daw_hello& m) { hello(m.value); },
                   [this](const daw_goodbye&) { state_.connected = false; },
                   [this](const track_orientation_change& m) {
                       // Keys other than 0 are ignored, and any nonzero value is stored as 1.
                       if (m.key == 0) {
                           state_.track_orientation = m.value != 0 ? 1 : 0;
                       }
                   },
                   [this](const track_volume_value& m) {
                       if (auto* track = track_at(m.index)) {
                           track->volume = static_cast<float>(m.value) / 127.0F;
                       }
                   },
                   [this](const track_pan_value& m) {
                       if (auto* track = track_at(m.index)) {
                           // Maps 0 to 127 onto -1 to 1. The middle, 64, is set apart because the
                           // formula gives about 0.008 for it, and a centred pan has to be exactly
                           // 0.
                           track->pan = m.value == 64 ? 0.0F : (static_cast<float>(m.value) / 127.0F - 0.5F) * 2.0F;
                       }
                   },
                   [this](const parameter_value& m) {
                       if (m.index <= max_index) {
                           state_.parameters[m.index].value = static_cast<float>(m.value) / 127.0F;
                       }
                   },
                   [this](const daw_flag_change& m) { handle_flag_change(m); },
                   [this](const daw_state_message& m) { handle_state_message(m); },
               },
               message);
}

// Controllers 6, 8 and 104 are acted on here and not stored as flags; the others are stored under
// their number.
void DawStateConverter::handle_flag_change(const daw_flag_change& change)
{
    switch (change.controller) {
    case 6:
        state_.high_resolution = change.value != 0;
        return;
    case 8:
        // Goes straight back with the value it came with and leaves the state alone.
        send(daw_command::echo, change.value);
        return;
    case 104:
        state_.selected_track_type = track_type_from_code(change.value);
        return;
    default:
        state_.set_flag(change.controller, change.value);
        return;
    }
}

// Works in two stages. Ids that do not depend on a single track are finished in the first switch
// and return; the others reach the second only if their index names an existing track.
void DawStateConverter::handle_state_message(const daw_state_message& message)
{
    const bool on = message.value != 0;
    // Null also for ids outside this range, whose index byte does not name a track.
    daw_track* const track = message.id >= 0x40 && message.id <= 0x4B ? track_at(message.index) : nullptr;
    switch (message.id) {
    case 7:
        state_.daw_name = text_of(message.payload);
        state_.daw_major_version = message.value;
        state_.daw_version_index = message.index;
        return;
    case tempo_id:
        state_.tempo = tempo_from_payload(message.payload);
        return;
    case 0x41:
        state_.focus_follow_text = text_of(message.payload);
        return;
    case 0x49:
        if (message.value == 2) {
            // Each track takes two bytes: bytes 6 and 7 are the two meters of track 3. Surplus
            // bytes are cut off, and after a short payload the remaining meters keep their values.
            const std::size_t bytes = std::min(message.payload.size(), state_.tracks.size() * 2);
            for (std::size_t k = 0; k < bytes; ++k) {
                state_.tracks[k / 2].meter[k % 2] = static_cast<float>(message.payload[k]) / 127.0F;
            }
        }
        return;
    case plugin_selection_id:
        // Joins what send_plugin_selection splits. An empty payload gives a path of one entry
        // here, not an empty path.
        state_.plugin_selection_path.assign(1, message.index);
        state_.plugin_selection_path.insert(state_.plugin_selection_path.end(), message.payload.begin(),
                                            message.payload.end());
        return;
    case 0x71: {
        // Value 0 means that this one message holds the whole chain. Any other value passes the
        // payload to the chunk collector, which may have no complete chain to give yet.
        auto chain = message.value == 0 ? std::optional(parse_plugin_chain(message.payload))
                                         : chain_chunks_.add_chunk(message.value, message.index, message.payload);
        if (chain) {
            state_.plugin_chain = std::move(chain->entries);
            state_.plugin_chain_count = chain->count;
            // The mixer bridge compares this counter with its own to notice that a new chain is
            // there.
            ++state_.plugin_chains_received;
        }
        return;
    }
    case 0x72:
        if (message.index <= max_index) {
            state_.parameters[message.index].name = text_of(message.payload);
            state_.parameters[message.index].display_type = static_cast<odr::models::display_type>(message.value);
        }
        return;
    case 0x73:
        if (message.index <= max_index) {
            state_.parameters[message.index].display_value = text_of(message.payload);
        }
        return;
    case 0x74:
        state_.parameter_page_value = message.value;
        state_.parameter_page_index = message.index;
        return;
    case 0x75:
        if (message.index <= max_index) {
            state_.parameters[message.index].section_name = text_of(message.payload);
        }
        return;
    case 0x76:
        state_.preset_name = text_of(message.payload);
        return;
    default:
        break;
    }
    // Unknown ids end here too, since no track was looked up or their index is past the list.
    if (!track) {
        return;
    }
    switch (message.id) {
    case 0x40:
        track->type = track_type_from_code(message.value);
        break;
    case 0x42:
        // Selecting is exclusive: one pass turns the named track on and the others off.
        // Deselecting touches that track alone, so none may be selected afterwards.
        if (on) {
            for (std::size_t k = 0; k < state_.tracks.size(); ++k) {
                state_.tracks[k].selected = k == message.index;
            }
        } else {
            track->selected = false;
        }
        break;
    case 0x43:
        track->mute = on;
        break;
    case 0x44:
        track->solo = on;
        break;
    case 0x45:
        track->arm = on;
        break;
    case 0x46:
        // An empty payload leaves the label in place, unlike a name or a colour, which it clears.
        if (!message.payload.empty()) {
            track->volume_label = text_of(message.payload);
        }
        break;
    case 0x47:
        if (!message.payload.empty()) {
            track->pan_label = text_of(message.payload);
        }
        break;
    case 0x48:
        track->name = text_of(message.payload);
        break;
    case 0x4A:
        track->mute_by_solo = on;
        break;
    case 0x4B:
        track->color = text_of(message.payload);
        break;
    default:
        break;
    }
}

}  // namespace vq::generic_daw
