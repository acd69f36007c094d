/*
 * Keeps the device's mixer page in step by comparing the model with sent_, a copy of what the
 * device was last given. Whole track data fills that copy; meters and single track properties then
 * go out as small messages and are written into it, so later comparisons stay true. A property of
 * a track the copy lacks falls back to the whole data. Without focus nothing is sent and the copy
 * stays as it was, so the difference can still be sent later.
 */
#include "protocol/host_mirror/mixer_viewmodel_observer.hpp"

#include "models/codec/field_codec.hpp"
#include "protocol/device/static_symbol.hpp"

#include <algorithm>

namespace vq::odr::protocol::host_model_observers {

namespace {

models::mixer_meters meters_of(const models::mixer_model_track_data& data)
{
    models::mixer_meters meters;
    meters.reserve(data.track_infos.size());
    for (const models::mixer_track& track : data.track_infos) {
        meters.push_back(track.meter);
    }
    return meters;
}

}  // namespace

void mixer_viewmodel_observer::model_changed(const models::mixer_viewmodel& model)
{
    const models::mixer_model_track_data& data = model.get_data();
    // An empty sent_ equals no data, so the first call with focus sends even a model without
    // tracks.
    if (!focused() || sent_ == data) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_mixer_set_track_data");
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        models::pack_mixer_model_track_data(packer, registry, data);
    });
    sent_ = data;
}

void mixer_viewmodel_observer::meters_changed(const models::mixer_viewmodel& model)
{
    const models::mixer_model_track_data& data = model.get_data();
    // Meters travel as a plain list matched by position: with 4 tracks sent and 5 in the model the
    // list would not fit, so nothing goes out until the whole data has.
    if (!focused() || !sent_ || sent_->track_infos.size() != data.track_infos.size()) {
        return;
    }
    const models::mixer_meters meters = meters_of(data);
    if (meters == meters_of(*sent_)) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_mixer_set_meters");
    send_params(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        codec::write_field(packer, registry, meters);
    });
    // Only the meters are copied: other track fields may differ by now and must still be found
    // unsent.
    for (std::size_t i = 0; i < meters.size(); ++i) {
        sent_->track_infos[i].meter = meters[i];
    }
}

void mixer_viewmodel_observer::track_property_changed(const models::mixer_viewmodel& model, std::int32_t track,
                                                      models::track_info_property property)
{
    const auto& tracks = model.get_data().track_infos;
    if (!focused() || track < 0 || static_cast<std::size_t>(track) >= tracks.size()) {
        return;
    }
    const auto position = static_cast<std::size_t>(track);
    if (!sent_ || position >= sent_->track_infos.size()) {
        // The device does not hold the track yet.
        model_changed(model);
        return;
    }
    const models::mixer_track& changed = tracks[position];
    models::mixer_track& sent = sent_->track_infos[position];
    if (models::same_track_property(changed, sent, property)) {
        return;
    }
    static const vq::symbol method = static_symbol("client_instance_mixer_update_track_property");
    send_params(
        method, [&](codec::record_packer& packer, const symbol_registry*) { packer.pack(track); },
        [&](codec::record_packer& packer, const symbol_registry* registry) {
            msgpack_support::pack_registered_symbol(packer, registry, vq::symbol(models::property_name(property)));
        },
        [&](codec::record_packer& packer, const symbol_registry* registry) {
            models::pack_track_property(packer, registry, changed, property);
        });
    models::copy_track_property(sent, changed, property);
}

}  // namespace vq::odr::protocol::host_model_observers
