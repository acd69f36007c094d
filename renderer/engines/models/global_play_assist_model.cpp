/*
 * Decides whether play assist acts on the keyboard's engines or on the host's, and tells the
 * observers. update_focus derives the active focus from the enabled flags of both sides, while
 * set_focus records a choice. Attaching a host model moves no focus by itself.
 */
#include "engines/models/global_play_assist_model.hpp"

#include <algorithm>
#include <utility>

namespace vq::odr::models {
namespace {

bool device_engine_on(const fluxplay_engine_model_data& data)
{
    return data.scale_model.enabled || data.arpeggiator_model.enabled;
}

bool host_engine_on(const fluxplay_engine_state& state)
{
    return state.scale_engine.enabled || state.arpeggiator_engine.enabled;
}

}  // namespace

global_play_assist_model::global_play_assist_model(std::shared_ptr<models::fluxplay_engine_model> engine_model)
    : engineModel_(std::move(engine_model))
{
}

void global_play_assist_model::update_focus()
{
    // Without a host model there is nothing external to act on, so the preference is not
    // consulted.
    play_assist_focus focus = play_assist_focus::onboard;
    if (hostModel_) {
        const bool device_on = device_engine_on(engineModel_->data());
        const bool host_on = host_engine_on(hostModel_->get_engine_state());
        // Both on or both off gives no winner: with both on and external preferred, the result is
        // external.
        if (device_on == host_on) {
            focus = data_.preferred_focus;
        } else {
            focus = device_on ? play_assist_focus::onboard : play_assist_focus::external;
        }
    }
    if (focus != data_.active_focus) {
        data_.active_focus = focus;
        notify_model_changed();
    }
}

void global_play_assist_model::set_focus(play_assist_focus focus)
{
    // Returning here also leaves preferred_focus alone, so a differing preference survives and a
    // later update_focus can still follow it.
    if (focus == data_.active_focus) {
        return;
    }
    data_.active_focus = focus;
    data_.preferred_focus = focus;
    notify_model_changed();
}

void global_play_assist_model::set_host_fluxplay_model(std::shared_ptr<fluxplay_model> model)
{
    // Copied here and moved below: update_focus reads hostModel_, observers are handed
    // data_.host_model, and the two must name the same model.
    hostModel_ = model;
    data_.host_model = std::move(model);
    notify_model_changed();
}

void global_play_assist_model::add_observer(std::shared_ptr<observer> observer)
{
    const auto same = [&observer](const auto& entry) { return entry == observer; };
    if (std::none_of(observers_.begin(), observers_.end(), same)) {
        observers_.push_back(std::move(observer));
    }
}

void global_play_assist_model::remove_observer(const std::shared_ptr<observer>& observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void global_play_assist_model::notify_model_changed() const
{
    // An observer may add or remove observers while it is told (a focus
    // change lets go of the client losing it): the list is walked as it was.
    const auto observers = observers_;
    for (const auto& observer : observers) {
        observer->model_changed(data_);
    }
}

}  // namespace vq::odr::models
