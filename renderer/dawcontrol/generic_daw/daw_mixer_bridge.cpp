/*
 * Copies into the mixer model the fields that a DAW message concerns and sends the notification
 * that fits them. The message says which field and track to look at, while the value is read from
 * the converter, so the converter must have handled the same message before. Live values and flags
 * are dealt with in the visitor, messages with an id in a second method. The two track lists can
 * differ in length, so a track index from a message is checked against both.
 */
#include "dawcontrol/generic_daw/daw_mixer_bridge.hpp"

#include "base/util/overloaded.hpp"
#include "dawcontrol/generic_daw/daw_values.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::generic_daw {

namespace {

using odr::models::track_info_property;

// Highest parameter slot; the arrays in the state and in the model are indexed up to here.
constexpr std::uint8_t max_slot = 7;

// Ids whose index byte is a track index. 0x41 and 0x49 are left out: the first acts on the
// selected track and the second on all tracks, so their index must not get them rejected.
bool names_a_track(std::uint8_t id)
{
    return id == 0x40 || (id >= 0x42 && id <= 0x48) || id == 0x4A || id == 0x4B;
}

}  // namespace

daw_mixer_bridge::daw_mixer_bridge(std::shared_ptr<odr::models::mixer_viewmodel> mixer,
                                   std::shared_ptr<const IDawStateConverter> converter,
                                   std::shared_ptr<odr::models::device_plugin_chain_model> plugin_chain)
    : mixer_(std::move(mixer)), converter_(std::move(converter)), plugin_chain_(std::move(plugin_chain))
{
}

void daw_mixer_bridge::reset_mixer_tracks()
{
    // The old entries are dropped whatever their number was.
    mixer_->data().track_infos.assign(daw_state::track_count_after_reset, daw_track{});
}

// The index is narrowed without a test here; callers have already checked it against the track
// list.
void daw_mixer_bridge::notify_track(std::size_t index, track_info_property property) const
{
    mixer_->notify_track_property_changed(static_cast<std::int32_t>(index), property);
}

// The whole slot is copied, not just the part a message changed, so one notification covers value,
// name and texts. The slot is not checked here: callers must keep it within max_slot.
void daw_mixer_bridge::copy_parameter(std::uint8_t slot)
{
    mixer_->data().selected_track_parameters[slot] = converter_->state().parameters[slot];
    mixer_->notify_parameter_changed(slot);
}

void daw_mixer_bridge::apply_daw_message(const daw_message& message)
{
    const daw_state& state = converter_->state();
    auto& tracks = mixer_->data().track_infos;
    std::visit(
        vq::util::overloaded{
            [&](const daw_hello&) {
                // Takes over every track the converter holds. The list can change its length by
                // this, so the whole model is announced instead of single tracks.
                tracks.assign(state.tracks.begin(), state.tracks.end());
                mixer_->notify_model_changed();
            },
            [](const daw_goodbye&) {},
            [](const track_orientation_change&) {},
            [&](const track_volume_value& m) {
                // The converter drops an index it has no track for, so there would be no new value
                // to copy either.
                if (m.index >= state.tracks.size() || m.index >= tracks.size()) {
                    spdlog::warn("VolumeChangedEvent: track index out of range: {}", m.index);
                    return;
                }
                tracks[m.index].volume = state.tracks[m.index].volume;
                notify_track(m.index, track_info_property::volume);
            },
            [&](const track_pan_value& m) {
                if (m.index >= state.tracks.size() || m.index >= tracks.size()) {
                    spdlog::warn("PanChangedEvent: track index out of range: {}", m.index);
                    return;
                }
                tracks[m.index].pan = state.tracks[m.index].pan;
                notify_track(m.index, track_info_property::pan);
            },
            [&](const parameter_value& m) {
                if (m.index > max_slot) {
                    spdlog::warn("PluginParameterChangedEvent: index out of range: {}", m.index);
                    return;
                }
                copy_parameter(m.index);
            },
            [&](const daw_flag_change& m) {
                // These controllers carry no track index; they concern the selected track, which
                // is looked up in the converter and is track 0 when none is selected. Flags
                // outside 102 to 105 have no field in a track.
                const std::size_t index = converter_->selected_track_index();
                if (m.controller < 102 || m.controller > 105 || index >= tracks.size()) {
                    return;
                }
                const daw_track& selected = converter_->selected_track();
                switch (m.controller) {
                case 102:
                    tracks[index].mute = selected.mute;
                    notify_track(index, track_info_property::mute);
                    break;
                case 103:
                    tracks[index].solo = selected.solo;
                    notify_track(index, track_info_property::solo);
                    break;
                case 104:
                    tracks[index].type = selected.type;
                    notify_track(index, track_info_property::type);
                    break;
                // The range check above leaves 105 as the only controller that gets here.
                default:
                    tracks[index].mute_by_solo = selected.mute_by_solo;
                    notify_track(index, track_info_property::mute_by_solo);
                    break;
                }
            },
            [&](const daw_state_message& m) { apply_state_message(m); },
        },
        message);
}

// Second step for messages with an id. The range check at the top lets the cases for a single
// track index both lists without testing again.
void daw_mixer_bridge::apply_state_message(const daw_state_message& message)
{
    const daw_state& state = converter_->state();
    auto& tracks = mixer_->data().track_infos;
    const std::uint8_t index = message.index;
    if (names_a_track(message.id) && (index >= state.tracks.size() || index >= tracks.size())) {
        spdlog::warn("DawState: id={}: message index {} out of range", message.id, index);
        return;
    }
    switch (message.id) {
    case 7: {
        // The page style follows from the DAW's name. It is set and announced only when it
        // differs, so a repeated name does not disturb the page.
        const auto style = static_cast<std::uint8_t>(daw_kind_from_name(state.daw_name));
        if (style != mixer_->page_style()) {
            mixer_->set_page_style(style);
            mixer_->notify_property_changed();
        }
        break;
    }
    case 25:
        mixer_->set_daw_tempo(state.tempo);
        mixer_->notify_property_changed();
        break;
    case 0x40:
        tracks[index].type = state.tracks[index].type;
        notify_track(index, track_info_property::type);
        break;
    // The selected track is copied as a whole, so one notification covers all its fields. If the
    // converter has no tracks, the index is 0 and an empty track is written there.
    case 0x41: {
        const std::size_t selected = converter_->selected_track_index();
        if (selected < tracks.size()) {
            tracks[selected] = converter_->selected_track();
            mixer_->notify_track_changed(static_cast<std::int32_t>(selected));
        }
        break;
    }
    // Selecting one track deselects the others in the converter, so the flag is copied for all
    // tracks that both lists have, not only for the one the message names.
    case 0x42:
        for (std::size_t k = 0; k < tracks.size() && k < state.tracks.size(); ++k) {
            tracks[k].selected = state.tracks[k].selected;
            notify_track(k, track_info_property::selected);
        }
        break;
    case 0x43:
        tracks[index].mute = state.tracks[index].mute;
        notify_track(index, track_info_property::mute);
        break;
    case 0x44:
        tracks[index].solo = state.tracks[index].solo;
        notify_track(index, track_info_property::solo);
        break;
    case 0x45:
        tracks[index].arm = state.tracks[index].arm;
        notify_track(index, track_info_property::arm);
        break;
    case 0x46:
        tracks[index].volume_label = state.tracks[index].volume_label;
        notify_track(index, track_info_property::volume_label);
        break;
    case 0x47:
        tracks[index].pan_label = state.tracks[index].pan_label;
        notify_track(index, track_info_property::pan_label);
        break;
    case 0x48:
        tracks[index].name = state.tracks[index].name;
        notify_track(index, track_info_property::name);
        tracks[index].short_name = state.tracks[index].short_name;
        notify_track(index, track_info_property::short_name);
        break;
    // Meters come for many tracks in one message, so the loop copies them first and a single
    // notification follows.
    case 0x49:
        for (std::size_t k = 0; k < tracks.size() && k < state.tracks.size(); ++k) {
            tracks[k].meter = state.tracks[k].meter;
        }
        mixer_->notify_meters_changed();
        break;
    case 0x4A:
        tracks[index].mute_by_solo = state.tracks[index].mute_by_solo;
        notify_track(index, track_info_property::mute_by_solo);
        break;
    case 0x4B:
        tracks[index].color = state.tracks[index].color;
        notify_track(index, track_info_property::color);
        break;
    // A chain may arrive in several chunks, and each chunk's message gets here. The counter moves
    // only when the converter has a complete chain: with 3 applied and 3 received nothing happens,
    // and at 4 the chain is set once.
    case 0x71:
        if (state.plugin_chains_received != chains_applied_) {
            chains_applied_ = state.plugin_chains_received;
            plugin_chain_->set_chain(state.plugin_chain, state.plugin_chain_count);
        }
        break;
    case 0x72:
    case 0x73:
    case 0x75:
        // The converter ignores slots past 7 as well, so nothing is lost by passing over them.
        if (index <= max_slot) {
            copy_parameter(index);
        }
        break;
    // For this message the index byte is the current page and the value byte the number of pages;
    // both are written before the one notification.
    case 0x74:
        mixer_->data().current_parameter_page = static_cast<std::int32_t>(state.parameter_page_index);
        mixer_->data().number_of_parameter_pages = static_cast<std::int32_t>(state.parameter_page_value);
        mixer_->notify_parameter_pages_changed();
        break;
    case 0x76:
        mixer_->data().plugin_preset_name = state.preset_name;
        mixer_->notify_preset_name_changed();
        break;
    // Other ids, 0x70 among them, have nothing to copy into the mixer.
    default:
        break;
    }
}

}  // namespace vq::generic_daw
