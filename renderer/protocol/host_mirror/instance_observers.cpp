#include "protocol/host_mirror/instance_observers.hpp"

#include <utility>

namespace vq::odr::protocol::host_model_observers {

instance_observers::instance_observers(const std::shared_ptr<host_msgpack_sender>& sender,
                                       client_odr_client_name client, instance_models models,
                                       const std::shared_ptr<abstract_asset_registrar>& registrar)
    : models_(std::move(models)),
      fluxplay_(std::make_shared<fluxplay_model_observer>(sender, client)),
      plugin_chain_(std::make_shared<plugin_chain_observer>(sender, client)),
      mixer_(std::make_shared<mixer_viewmodel_observer>(sender, client)),
      browser_(std::make_shared<browser_model_observer>(sender, client, registrar)),
      parameter_page_(std::make_shared<parameter_page_observer>(sender, client, registrar)),
      client_state_(std::make_shared<instance_client_state_observer>(sender, client)),
      keyglow_(std::make_shared<keyglow_observer>(sender, client))
{
    models_.fluxplay->set_observer(fluxplay_);
    models_.plugin_chain->set_observer(plugin_chain_);
    models_.mixer->set_observer(mixer_);
    models_.browser->set_observer(browser_);
    models_.parameter_page->set_observer(parameter_page_);
    models_.client_state->set_observer(client_state_);
    models_.keyglow->set_observer(keyglow_);
}

instance_observers::~instance_observers()
{
    models_.fluxplay->set_observer(nullptr);
    models_.plugin_chain->set_observer(nullptr);
    models_.mixer->set_observer(nullptr);
    models_.browser->set_observer(nullptr);
    models_.parameter_page->set_observer(nullptr);
    models_.client_state->set_observer(nullptr);
    models_.keyglow->set_observer(nullptr);
}

void instance_observers::set_focused(bool focused)
{
    fluxplay_->set_focused(focused);
    plugin_chain_->set_focused(focused);
    mixer_->set_focused(focused);
    browser_->set_focused(focused);
    parameter_page_->set_focused(focused);
}

void instance_observers::forget_sent()
{
    fluxplay_->forget_sent();
    plugin_chain_->forget_sent();
    mixer_->forget_sent();
    browser_->forget_sent();
    parameter_page_->forget_sent();
}

void instance_observers::resend_instance_state()
{
    client_state_->resend(models_.client_state->get_host_owned_state());
    keyglow_->resend(*models_.keyglow);
}

void instance_observers::hold_assets()
{
    browser_->hold_assets(*models_.browser);
    parameter_page_->hold_assets(*models_.parameter_page);
}

void instance_observers::push_models()
{
    fluxplay_->model_changed(*models_.fluxplay);
    plugin_chain_->model_changed(*models_.plugin_chain);
    mixer_->model_changed(*models_.mixer);
    browser_->model_changed(*models_.browser);
    parameter_page_->model_changed(*models_.parameter_page);
}

}  // namespace vq::odr::protocol::host_model_observers
