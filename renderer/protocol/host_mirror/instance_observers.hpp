#pragma once

#include "models/fluxplay/fluxplay_model.hpp"
#include "models/instance/instance_client_state.hpp"
#include "models/key_glow/client_keyglow_model.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"
#include "protocol/host_mirror/browser_model_observer.hpp"
#include "protocol/host_mirror/fluxplay_model_observer.hpp"
#include "protocol/host_mirror/instance_client_state_observer.hpp"
#include "protocol/host_mirror/keyglow_observer.hpp"
#include "protocol/host_mirror/mixer_viewmodel_observer.hpp"
#include "protocol/host_mirror/parameter_page_observer.hpp"
#include "protocol/host_mirror/plugin_chain_observer.hpp"

#include <memory>

// One host plug-in instance's models on the host side, and the observers
// that mirror them onto the device: its pages while the instance has the
// focus, its client state and key glow at any time.
namespace vq::odr::protocol::host_model_observers {

struct instance_models {
    std::shared_ptr<models::fluxplay_model> fluxplay = std::make_shared<models::fluxplay_model>();
    std::shared_ptr<models::plugin_chain_model> plugin_chain = std::make_shared<models::plugin_chain_model>();
    std::shared_ptr<models::mixer_viewmodel> mixer = std::make_shared<models::mixer_viewmodel>();
    std::shared_ptr<host_browser_model> browser = std::make_shared<host_browser_model>();
    std::shared_ptr<host_parameter_page_model> parameter_page = std::make_shared<host_parameter_page_model>();
    std::shared_ptr<::vq::odr::pmx::instance::instance_client_state> client_state =
        std::make_shared<::vq::odr::pmx::instance::instance_client_state>();
    std::shared_ptr<::vq::odr::pmx::client_keyglow_model> keyglow =
        std::make_shared<::vq::odr::pmx::client_keyglow_model>();
};

class instance_observers {
public:
    // Attaches one observer to each model; none is focused yet. The
    // registrar stores the models' pictures on the device.
    instance_observers(const std::shared_ptr<host_msgpack_sender>& sender, client_odr_client_name client,
                       instance_models models, const std::shared_ptr<abstract_asset_registrar>& registrar = nullptr);
    // Detaches the observers.
    ~instance_observers();
    instance_observers(const instance_observers&) = delete;
    instance_observers& operator=(const instance_observers&) = delete;

    const instance_models& models() const noexcept { return models_; }

    void set_focused(bool focused);
    // Sends each model as far as the device lacks it: Fluxplay engine state,
    // plug-in chain, mixer, browser (data, then settings), parameter page
    // (plug-in data, then host-owned view state).
    void push_models();
    // Forgets what each focus-bound observer sent: after a new handshake the
    // device holds none of it.
    void forget_sent();
    // Sends the instance's client state and key glow again as far as they
    // were sent before, once the device knows the instance again.
    void resend_instance_state();
    // Takes the pictures the models name into use on the device.
    void hold_assets();

private:
    instance_models models_;
    std::shared_ptr<fluxplay_model_observer> fluxplay_;
    std::shared_ptr<plugin_chain_observer> plugin_chain_;
    std::shared_ptr<mixer_viewmodel_observer> mixer_;
    std::shared_ptr<browser_model_observer> browser_;
    std::shared_ptr<parameter_page_observer> parameter_page_;
    std::shared_ptr<instance_client_state_observer> client_state_;
    std::shared_ptr<keyglow_observer> keyglow_;
};

}  // namespace vq::odr::protocol::host_model_observers
