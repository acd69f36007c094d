/*
 * Mirrors the mixer under a mutex and brings its changes to MixerModel in batches. Notifications
 * copy their part of the model into pending_, mark it and request a batch; performModelUpdates
 * takes marked parts and clears the marks under the lock, then applies what it took after
 * releasing it. In the first observer a pending full update replaces the narrower ones, because
 * the mirror it sends already contains them. The second observer works the same way, but between
 * full updates it follows only a track's name, selection and colour.
 */
#include "display/observers/mixer_observers.hpp"

#include "qml/screen/device_display_model.hpp"
#include "viewmodels/utf8_text.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer {

namespace {

using models::track_info_property;
constexpr int channel_count = MixerModel::channel_count;

// arm to volume_label.
constexpr std::size_t track_property_count = static_cast<std::size_t>(track_info_property::volume_label) + 1;

// The properties the limited observer lets through. The switch in its performModelUpdates needs a
// case for each of them, or the change ends in a warning.
constexpr std::array<track_info_property, 3> observed_properties{track_info_property::name,
                                                                 track_info_property::selected,
                                                                 track_info_property::color};

// Bit n stands for the enumerator with value n; the loops in performModelUpdates turn bit
// positions back into properties that way.
std::uint32_t bit(track_info_property property)
{
    return 1U << static_cast<unsigned>(property);
}

// The track at `index` of both lists, as a pair of pointers; null when the
// index lies outside either list or the eight channels.
std::pair<const models::mixer_track*, models::mixer_track*> tracks_at(const models::mixer_viewmodel& model,
                                                                       models::mixer_model_track_data& pending,
                                                                       std::int32_t index)
{
    const auto& source = model.get_data().track_infos;
    // The negative check comes first, because the casts would turn -1 into a huge index. The
    // mirror is checked as well as the source: it can be shorter until a full update has copied
    // the new track list. Index 8 gives null even if both lists are longer.
    if (index < 0 || index >= channel_count || static_cast<std::size_t>(index) >= source.size() ||
        static_cast<std::size_t>(index) >= pending.track_infos.size()) {
        return {nullptr, nullptr};
    }
    const auto at = static_cast<std::size_t>(index);
    return {&source[at], &pending.track_infos[at]};
}

// Copies one field, so the mirror's other fields keep the values they had. There is no default: a
// property without a case would be marked but never copied.
void copy_property(models::mixer_track& to, const models::mixer_track& from, track_info_property property)
{
    switch (property) {
    case track_info_property::arm: to.arm = from.arm; break;
    case track_info_property::automation: to.automation = from.automation; break;
    case track_info_property::color: to.color = from.color; break;
    case track_info_property::meter: to.meter = from.meter; break;
    case track_info_property::mute: to.mute = from.mute; break;
    case track_info_property::mute_by_solo: to.mute_by_solo = from.mute_by_solo; break;
    case track_info_property::name: to.name = from.name; break;
    case track_info_property::pan: to.pan = from.pan; break;
    case track_info_property::pan_label: to.pan_label = from.pan_label; break;
    case track_info_property::selected: to.selected = from.selected; break;
    case track_info_property::short_name: to.short_name = from.short_name; break;
    case track_info_property::solo: to.solo = from.solo; break;
    case track_info_property::type: to.type = from.type; break;
    case track_info_property::volume: to.volume = from.volume; break;
    case track_info_property::volume_label: to.volume_label = from.volume_label; break;
    }
}

// Sends one field of a track to its channel. Automation and short name have no setter here and are
// dropped silently. A meter isn't expected as a single property and only logs a warning; meters
// travel together through meters_changed and setMeters.
void apply_property(MixerModel& mixer, int index, const models::mixer_track& track, track_info_property property)
{
    switch (property) {
    case track_info_property::arm: mixer.setChannelArm(index, track.arm); break;
    case track_info_property::automation: break;
    case track_info_property::color: mixer.setChannelColor(index, track.color); break;
    case track_info_property::meter:
        spdlog::warn("ModelObserver::track_property_changed: Property ({}) not handled!",
                     models::property_name(property));
        break;
    case track_info_property::mute: mixer.setChannelMute(index, track.mute); break;
    case track_info_property::mute_by_solo: mixer.setChannelMuteBySolo(index, track.mute_by_solo, true); break;
    case track_info_property::name: mixer.setChannelName(index, track.name); break;
    case track_info_property::pan: mixer.setChannelPan(index, track.pan); break;
    case track_info_property::pan_label: mixer.setChannelPanLabel(index, track.pan_label); break;
    case track_info_property::selected: mixer.setChannelSelected(index, track.selected); break;
    case track_info_property::short_name: break;
    case track_info_property::solo: mixer.setChannelSolo(index, track.solo); break;
    case track_info_property::type: mixer.setChannelType(index, static_cast<int>(track.type)); break;
    case track_info_property::volume: mixer.setChannelVolume(index, track.volume); break;
    case track_info_property::volume_label: mixer.setChannelVolumeLabel(index, track.volume_label); break;
    }
}

// A copy of each track whose mask is set, with its mask; the masks cleared.
using changed_tracks = std::array<std::optional<std::pair<models::mixer_track, std::uint32_t>>, channel_count>;

// Collects what has to be applied so that the caller can release the lock first. With masks[1] =
// 5, entry 1 gets a copy of track 1 and the mask 5, and the other entries stay empty.
changed_tracks take_changed_tracks(const models::mixer_model_track_data& pending,
                                   std::array<std::uint32_t, 8>& masks)
{
    changed_tracks changed;
    for (std::size_t index = 0; index < masks.size(); ++index) {
        // A mask can point past the mirror when a full update has shortened the list; such a track
        // is skipped.
        if (masks[index] != 0 && index < pending.track_infos.size()) {
            changed[index].emplace(pending.track_infos[index], masks[index]);
        }
        // Cleared even when the track was skipped, so the mark can't keep hasPendingChanges true
        // forever.
        masks[index] = 0;
    }
    return changed;
}

// For a change of the view state alone; the tracks aren't touched. With a full update the same
// values go through apply_whole instead.
void apply_view_state(MixerModel& mixer, const MixerViewState& state)
{
    mixer.setMixerFocus(state.focus);
    mixer.setTrackControlMode(state.trackControlMode);
    mixer.setPageStyle(state.pageStyle);
    mixer.setDawTempo(state.dawTempo);
}

// Tracks and view state go in one call, so the model never holds new tracks with an old focus or
// page style.
void apply_whole(MixerModel& mixer, const models::mixer_model_track_data& data, const MixerViewState& state)
{
    mixer.setMixerData(data, state.focus, state.trackControlMode, state.pageStyle, state.dawTempo);
}

}  // namespace

// These four values come from the model's own getters and aren't part of get_data(), so the
// observers mirror them separately from the tracks.
MixerViewState MixerViewState::of(const models::mixer_viewmodel& model)
{
    return {model.focus(), model.track_control_mode(), model.page_style(), model.daw_tempo()};
}

DeviceDisplayMixerModelObserver::DeviceDisplayMixerModelObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : AbstractRateLimitedDeviceDisplayObserver(std::move(controller))
{
}

// Has to cover the same marks that performModelUpdates clears; a mark left out here would be
// pending without being reported.
bool DeviceDisplayMixerModelObserver::hasPendingChanges() const
{
    std::lock_guard lock(mutex_);
    bool properties = false;
    for (std::uint32_t mask : trackProperties_) {
        properties = properties || mask != 0;
    }
    return full_ || viewStatePending_ || wholeTracks_ != 0 || properties || parameters_ != 0 || meters_ || pages_ ||
           preset_;
}

void DeviceDisplayMixerModelObserver::flush()
{
    flushBatch();
}

// Replaces the mirror and the view state. Track marks are dropped because the full update covers
// them; the remaining marks are cleared when the batch takes its full branch.
void DeviceDisplayMixerModelObserver::model_changed(const models::mixer_viewmodel& model)
{
    std::lock_guard lock(mutex_);
    pending_ = model.get_data();
    viewState_ = MixerViewState::of(model);
    full_ = true;
    wholeTracks_ = 0;
    trackProperties_.fill(0);
    requestBatch();
}

void DeviceDisplayMixerModelObserver::meters_changed(const models::mixer_viewmodel& model)
{
    std::lock_guard lock(mutex_);
    const auto& source = model.get_data().track_infos;
    // Bounded by both lists, since the model may have gained or lost tracks that the mirror
    // doesn't know yet.
    for (std::size_t index = 0; index < source.size() && index < pending_.track_infos.size(); ++index) {
        pending_.track_infos[index].meter = source[index].meter;
    }
    // With a full update pending, writing into the mirror is enough: the batch copies the mirror
    // only when it runs, so it carries these meters.
    if (!full_) {
        meters_ = true;
        requestBatch();
    }
}

void DeviceDisplayMixerModelObserver::track_changed(const models::mixer_viewmodel& model, std::int32_t track)
{
    std::lock_guard lock(mutex_);
    // The bounds check also keeps track between 0 and 7, which the shifts below rely on.
    const auto [from, to] = tracks_at(model, pending_, track);
    if (from == nullptr) {
        return;
    }
    *to = *from;
    // A batch is already requested and will send this track with the rest of the mirror.
    if (full_) {
        return;
    }
    wholeTracks_ |= 1U << static_cast<unsigned>(track);
    // Once all eight tracks are marked, one full update takes their place. Tracks 0 to 6 give
    // 0x7F; adding track 7 gives 0xFF and switches to full_.
    if (wholeTracks_ == 0xFFU) {
        wholeTracks_ = 0;
        full_ = true;
    }
    requestBatch();
}

void DeviceDisplayMixerModelObserver::track_property_changed(const models::mixer_viewmodel& model, std::int32_t track,
                                                             models::track_info_property property)
{
    std::lock_guard lock(mutex_);
    const auto [from, to] = tracks_at(model, pending_, track);
    if (from == nullptr) {
        return;
    }
    // Done before the early return below, so a pending whole track or full update sends the new
    // value too.
    copy_property(*to, *from, property);
    // The property is already covered by something wider, so a mark of its own would only send it
    // twice.
    if (full_ || (wholeTracks_ & (1U << static_cast<unsigned>(track))) != 0) {
        return;
    }
    trackProperties_[static_cast<std::size_t>(track)] |= bit(property);
    requestBatch();
}

void DeviceDisplayMixerModelObserver::selected_track_parameter_changed(const models::mixer_viewmodel& model,
                                                                       std::int32_t slot)
{
    // Checked before locking, since it needs no shared state. Slots run from 0 to 7, which keeps
    // both the array access and the shift in range.
    if (slot < 0 || slot >= channel_count) {
        return;
    }
    std::lock_guard lock(mutex_);
    const auto at = static_cast<std::size_t>(slot);
    pending_.selected_track_parameters[at] = model.get_data().selected_track_parameters[at];
    if (!full_) {
        parameters_ |= 1U << static_cast<unsigned>(slot);
        requestBatch();
    }
}

void DeviceDisplayMixerModelObserver::parameter_pages_changed(const models::mixer_viewmodel& model)
{
    std::lock_guard lock(mutex_);
    // Page and page count are copied together and sent as a pair, so the screen can't show a page
    // with the count of another state.
    pending_.current_parameter_page = model.get_data().current_parameter_page;
    pending_.number_of_parameter_pages = model.get_data().number_of_parameter_pages;
    pages_ = true;
    requestBatch();
}

// Takes the whole view state whichever value changed, so several changes in one batch end in one
// update with the latest of each.
void DeviceDisplayMixerModelObserver::property_changed(const models::mixer_viewmodel& model)
{
    std::lock_guard lock(mutex_);
    viewState_ = MixerViewState::of(model);
    viewStatePending_ = true;
    requestBatch();
}

void DeviceDisplayMixerModelObserver::preset_name_changed(const models::mixer_viewmodel& model)
{
    std::lock_guard lock(mutex_);
    // The mirror is updated even when a full update is pending, so that update carries the new
    // name.
    pending_.plugin_preset_name = model.get_data().plugin_preset_name;
    if (!full_) {
        preset_ = true;
        requestBatch();
    }
}

// Runs in two steps: copy the marked parts into locals under the lock, then apply them without it.
// Notifications are thus never held up by the screen update, and one that arrives in between sets
// its mark again for the next batch.
void DeviceDisplayMixerModelObserver::performModelUpdates()
{
    std::optional<models::mixer_model_track_data> whole;
    std::optional<MixerViewState> viewState;
    changed_tracks wholeTracks;
    changed_tracks properties;
    std::vector<models::track_meter> meters;
    std::optional<std::pair<int, int>> pages;
    std::optional<std::string> preset;
    std::array<std::optional<models::selected_track_parameter>, channel_count> parameters;
    {
        std::lock_guard lock(mutex_);
        if (full_) {
            // whole and viewState are set together, so the dereference of viewState next to whole
            // further down is valid.
            whole = pending_;
            viewState = viewState_;
            // The mirror contains what these marks stand for, so they are cleared without being
            // sent one by one. Otherwise the next batch would repeat them.
            full_ = viewStatePending_ = meters_ = pages_ = preset_ = false;
            wholeTracks_ = parameters_ = 0;
            trackProperties_.fill(0);
        } else {
            // Reads and clears the mark in one step, as the other exchanges below do, while the
            // lock keeps notifications out.
            if (std::exchange(viewStatePending_, false)) {
                viewState = viewState_;
            }
            if (wholeTracks_ != 0) {
                // Turns the track bits into one mask per track so that take_changed_tracks can
                // make the copies. With wholeTracks_ = 0x05, entries 0 and 2 become 1; that 1 only
                // means "take this track" and isn't read as a property.
                std::array<std::uint32_t, 8> replaced{};
                for (std::size_t index = 0; index < replaced.size(); ++index) {
                    if ((wholeTracks_ & (1U << index)) != 0) {
                        replaced[index] = 1;
                        // The whole track includes these properties. Clearing them before the
                        // properties are taken below avoids sending them again.
                        trackProperties_[index] = 0;
                    }
                }
                wholeTracks = take_changed_tracks(pending_, replaced);
                wholeTracks_ = 0;
                meters_ = false;
            }
            // Clears trackProperties_ as well, so the property marks need no reset of their own in
            // this branch.
            properties = take_changed_tracks(pending_, trackProperties_);
            if (std::exchange(meters_, false)) {
                for (const models::mixer_track& track : pending_.track_infos) {
                    // One meter per mirrored track in track order, so the position in the vector
                    // is the track index.
                    meters.push_back(track.meter);
                }
            }
            if (std::exchange(pages_, false)) {
                pages.emplace(pending_.current_parameter_page, pending_.number_of_parameter_pages);
            }
            if (std::exchange(preset_, false)) {
                preset = pending_.plugin_preset_name;
            }
            // Slot 3 is sent if bit 3 is set; the others stay empty and are skipped when applying.
            // The marks are reset together after the loop.
            for (std::size_t slot = 0; slot < parameters.size(); ++slot) {
                if ((parameters_ & (1U << slot)) != 0) {
                    parameters[slot] = pending_.selected_track_parameters[slot];
                }
            }
            parameters_ = 0;
        }
    }
    // Works on the locals by reference, so withDeviceModel must run it before this method returns.
    // After a full update the other locals are empty and the steps below do nothing.
    withDeviceModel([&](DeviceDisplayModel& display) {
        MixerModel& mixer = *display.mixerModel();
        if (whole) {
            apply_whole(mixer, *whole, *viewState);
        }
        // Whole tracks come before single properties; a track is never in both, because its
        // property mask was cleared above.
        for (int index = 0; index < channel_count; ++index) {
            if (const auto& track = wholeTracks[static_cast<std::size_t>(index)]) {
                mixer.setChannelData(index, track->first, true);
            }
        }
        if (!meters.empty()) {
            mixer.setMeters(meters);
        }
        // apply_whole has already passed the view state on, so it is applied here only when it
        // changed without a full update.
        if (viewState && !whole) {
            apply_view_state(mixer, *viewState);
        }
        if (pages) {
            mixer.setParameterPages(pages->first, pages->second);
        }
        if (preset) {
            // The model keeps the name as UTF-8 bytes, while the screen model takes Qt text.
            mixer.setSelectedPluginPresetName(from_utf8(*preset));
        }
        for (int slot = 0; slot < channel_count; ++slot) {
            if (const auto& parameter = parameters[static_cast<std::size_t>(slot)]) {
                mixer.setParameterData(slot, *parameter);
            }
        }
        for (int index = 0; index < channel_count; ++index) {
            const auto& track = properties[static_cast<std::size_t>(index)];
            // The test of track ends the loop at once for a channel without changes. For the
            // others the bits are walked upwards, so properties go out in enumerator order and not
            // in the order in which they changed.
            for (std::size_t property = 0; track && property < track_property_count; ++property) {
                if ((track->second & (1U << property)) != 0) {
                    apply_property(mixer, index, track->first, static_cast<track_info_property>(property));
                }
            }
        }
    });
}

DeviceDisplayMixerModelLimitedObserver::DeviceDisplayMixerModelLimitedObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : AbstractRateLimitedDeviceDisplayObserver(std::move(controller))
{
}

// Two kinds of marks exist here, the full update and the property masks; other mixer changes leave
// nothing pending in this observer.
bool DeviceDisplayMixerModelLimitedObserver::hasPendingChanges() const
{
    std::lock_guard lock(mutex_);
    bool properties = false;
    for (std::uint32_t mask : trackProperties_) {
        properties = properties || mask != 0;
    }
    return full_ || properties;
}

void DeviceDisplayMixerModelLimitedObserver::flush()
{
    flushBatch();
}

// The mirror takes the complete data, not just the observed properties, because the batch passes
// all of it to setMixerData.
void DeviceDisplayMixerModelLimitedObserver::model_changed(const models::mixer_viewmodel& model)
{
    std::lock_guard lock(mutex_);
    pending_ = model.get_data();
    viewState_ = MixerViewState::of(model);
    full_ = true;
    trackProperties_.fill(0);
    requestBatch();
}

void DeviceDisplayMixerModelLimitedObserver::track_changed(const models::mixer_viewmodel& model, std::int32_t track)
{
    std::lock_guard lock(mutex_);
    const auto [from, to] = tracks_at(model, pending_, track);
    if (from == nullptr) {
        return;
    }
    // A whole-track change is reduced to the observed properties. The track's other fields keep
    // their mirrored values until the next model_changed replaces them.
    for (track_info_property property : observed_properties) {
        copy_property(*to, *from, property);
        trackProperties_[static_cast<std::size_t>(track)] |= bit(property);
    }
    // A pending full update has already requested its batch. The marks set above then go out in
    // that batch too, after the whole data and with the same values.
    if (!full_) {
        requestBatch();
    }
}

void DeviceDisplayMixerModelLimitedObserver::track_property_changed(const models::mixer_viewmodel& model,
                                                                    std::int32_t track,
                                                                    models::track_info_property property)
{
    // Leaves before taking the lock, so frequent changes such as volume or pan neither wait for
    // the mutex nor start a batch.
    if (std::find(observed_properties.begin(), observed_properties.end(), property) == observed_properties.end()) {
        return;
    }
    std::lock_guard lock(mutex_);
    const auto [from, to] = tracks_at(model, pending_, track);
    if (from == nullptr) {
        return;
    }
    // Copied even when a full update is pending, since that update sends the mirror as it is when
    // the batch runs.
    copy_property(*to, *from, property);
    if (!full_) {
        trackProperties_[static_cast<std::size_t>(track)] |= bit(property);
        requestBatch();
    }
}

void DeviceDisplayMixerModelLimitedObserver::performModelUpdates()
{
    std::optional<models::mixer_model_track_data> whole;
    // Filled only together with whole and read only then, so it needs no optional of its own.
    MixerViewState viewState;
    changed_tracks properties;
    {
        std::lock_guard lock(mutex_);
        if (std::exchange(full_, false)) {
            whole = pending_;
            viewState = viewState_;
        }
        // Runs after a full update as well, because track_changed can set marks while one is
        // pending; this also clears them.
        properties = take_changed_tracks(pending_, trackProperties_);
    }
    withDeviceModel([&](DeviceDisplayModel& display) {
        MixerModel& mixer = *display.mixerModel();
        // The whole data goes first, so the single properties that follow land on the new tracks.
        if (whole) {
            apply_whole(mixer, *whole, viewState);
        }
        for (int index = 0; index < channel_count; ++index) {
            const auto& track = properties[static_cast<std::size_t>(index)];
            for (std::size_t property = 0; track && property < track_property_count; ++property) {
                if ((track->second & (1U << property)) == 0) {
                    continue;
                }
                switch (static_cast<track_info_property>(property)) {
                case track_info_property::name: mixer.setChannelName(index, track->first.name); break;
                case track_info_property::selected: mixer.setChannelSelected(index, track->first.selected); break;
                case track_info_property::color: mixer.setChannelColor(index, track->first.color); break;
                // Reached only when observed_properties has gained an entry without a case above:
                // the other notifications never set such a bit.
                default:
                    spdlog::warn(
                        "DeviceDisplayMixerModelLimitedObserver::track_property_changed: Observed property ({}) not "
                        "handled!",
                        models::property_name(static_cast<track_info_property>(property)));
                }
            }
        }
    });
}

}  // namespace vq::odr::renderer
