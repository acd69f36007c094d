#include "protocol/host_mirror/device_model_updater.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::protocol::host_model_observers {

device_model_updater::device_model_updater(std::shared_ptr<host_msgpack_sender> sender,
                                           std::shared_ptr<abstract_asset_registrar> registrar)
    : sender_(std::move(sender)), registrar_(std::move(registrar))
{
}

bool device_model_updater::add_instance(client_odr_client_name client, instance_info info, instance_models models)
{
    if (instances_.contains(client)) {
        return false;
    }
    auto observers = std::make_unique<instance_observers>(sender_, client, std::move(models), registrar_);
    instances_.emplace(client, instance{std::move(info), std::move(observers)});
    return true;
}

void device_model_updater::remove_instance(client_odr_client_name client)
{
    const auto found = instances_.find(client);
    if (found == instances_.end()) {
        return;
    }
    if (found == focused_) {
        focused_ = instances_.end();
    }
    instances_.erase(found);
}

void device_model_updater::focus(client_odr_client_name client, bool force)
{
    spdlog::trace("device_model_updater::focus: {} {}", client, force);
    const auto found = instances_.find(client);
    if (found == focused_ && !force) {
        return;
    }
    if (focused_ != instances_.end()) {
        focused_->second.observers->set_focused(false);
    }
    focused_ = found;
    if (found != instances_.end()) {
        found->second.observers->set_focused(true);
        found->second.observers->push_models();
    }
}

void device_model_updater::forget_sent()
{
    for (auto& [client, entry] : instances_) {
        entry.observers->forget_sent();
    }
}

void device_model_updater::resend_instance_state(client_odr_client_name client)
{
    if (const auto found = instances_.find(client); found != instances_.end()) {
        found->second.observers->resend_instance_state();
    }
}

void device_model_updater::hold_focused_assets()
{
    if (focused_ != instances_.end()) {
        focused_->second.observers->hold_assets();
    }
}

std::optional<client_odr_client_name> device_model_updater::focused_client() const
{
    if (focused_ == instances_.end()) {
        return std::nullopt;
    }
    return focused_->first;
}

const instance_models* device_model_updater::models_of(client_odr_client_name client) const
{
    const auto found = instances_.find(client);
    return found == instances_.end() ? nullptr : &found->second.observers->models();
}

}  // namespace vq::odr::protocol::host_model_observers
