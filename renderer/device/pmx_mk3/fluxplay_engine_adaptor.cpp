/*
 * Registers each observer both in its own list and with the shared engine model. The model's list
 * carries the engines' changes, while the own list lets the notify methods reach just the
 * observers added here.
 */
#include "device/pmx_mk3/fluxplay_engine_adaptor.hpp"

#include <algorithm>
#include <utility>

namespace vq::odr::renderer::pmx_mk3 {

fluxplay_engine_adaptor::fluxplay_engine_adaptor(std::shared_ptr<vq::odr::models::fluxplay_engine_model> model)
    : model_(std::move(model))
{
}

fluxplay_engine_adaptor::~fluxplay_engine_adaptor()
{
    // The model is shared and may live on, so what was added here is taken off again.
    for (const auto& observer : observers_) {
        model_->remove_observer(observer);
    }
}

void fluxplay_engine_adaptor::add_observer(std::shared_ptr<observer> observer)
{
    if (!observer || std::ranges::find(observers_, observer) != observers_.end()) {
        return;
    }
    // Room is made first, so the push after a successful registration cannot throw and leave the
    // two lists different.
    observers_.reserve(observers_.size() + 1);
    model_->add_observer(observer);
    observers_.push_back(std::move(observer));
}

void fluxplay_engine_adaptor::remove_observer(const std::shared_ptr<observer>& observer)
{
    if (std::erase(observers_, observer) != 0) {
        model_->remove_observer(observer);
    }
}

void fluxplay_engine_adaptor::notify_model_changed()
{
    // Walked as it was: an observer may remove itself meanwhile.
    const auto observers = observers_;
    for (const auto& observer : observers) {
        observer->model_changed(model_->data());
    }
}

void fluxplay_engine_adaptor::notify_midi_configuration_changed()
{
    // The copy also keeps an observer alive if it is removed during the walk.
    const auto observers = observers_;
    for (const auto& observer : observers) {
        observer->midi_configuration_changed(model_->data());
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
