/*
 * Connects observers of the device's play-assist interface to the shared model, whose observer
 * type differs. Each one gets a forwarder that is registered with the model in its place. Model
 * changes arrive through the forwarders, whereas the device's own notification calls the observers
 * directly and leaves the model out.
 */
#include "device/pmx_mk3/global_play_assist_adaptor.hpp"

#include <algorithm>

namespace vq::odr::renderer::pmx_mk3 {

class global_play_assist_adaptor::forwarder final : public models::global_play_assist_model::observer {
public:
    using target_observer = abstract_global_play_assist_model::observer;

    forwarder(const abstract_global_play_assist_model& adaptor, std::shared_ptr<target_observer> target)
        : adaptor_(adaptor), target_(std::move(target))
    {
    }

    // The data is dropped because the target receives the adaptor and can read the same model
    // through its data().
    void model_changed(const models::global_play_assist_data& /*data*/) override { target_->model_changed(adaptor_); }

private:
    // A plain reference, so no forwarder may stay registered once the adaptor is gone; the
    // destructor sees to that.
    const abstract_global_play_assist_model& adaptor_;
    std::shared_ptr<target_observer> target_;
};

global_play_assist_adaptor::global_play_assist_adaptor(std::shared_ptr<models::global_play_assist_model> model)
    : model_(std::move(model))
{
}

global_play_assist_adaptor::~global_play_assist_adaptor()
{
    for (const auto& entry : observers_) {
        model_->remove_observer(entry.second);
    }
}

void global_play_assist_adaptor::add_observer(std::shared_ptr<observer> observer)
{
    // A second forwarder for the same observer would make it hear each change twice.
    if (!observer || std::ranges::any_of(observers_, [&](const auto& entry) { return entry.first == observer; })) {
        return;
    }
    auto forwarding = std::make_shared<forwarder>(*this, observer);
    model_->add_observer(forwarding);
    observers_.emplace_back(std::move(observer), std::move(forwarding));
}

void global_play_assist_adaptor::remove_observer(const std::shared_ptr<observer>& observer)
{
    const auto found = std::ranges::find(observers_, observer, &decltype(observers_)::value_type::first);
    if (found != observers_.end()) {
        // The model knows only the forwarder, so it must be unregistered before the entry that
        // leads to it is erased.
        model_->remove_observer(found->second);
        observers_.erase(found);
    }
}

void global_play_assist_adaptor::notify_model_changed()
{
    // Walked as it was: an observer may remove itself meanwhile.
    const auto observers = observers_;
    for (const auto& entry : observers) {
        entry.first->model_changed(*this);
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
