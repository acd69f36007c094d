/*
 * Bundles default-constructed models that a test shares with the controllers or delegate it
 * builds, then changes in place so that the next LED pass sees the new state.
 */
#pragma once

#include "device/pmx_mk3/delegates/component_led_controllers.hpp"

#include <memory>

namespace vq::odr::renderer::testing {

// The models of one host instance, as its client shares them.
struct instance_models {
    std::shared_ptr<odr::pmx::instance::instance_client_state> state =
        std::make_shared<odr::pmx::instance::instance_client_state>();
    std::shared_ptr<models::device_parameter_page_model> parameters =
        std::make_shared<models::device_parameter_page_model>();
    std::shared_ptr<models::device_browser_model> browser = std::make_shared<models::device_browser_model>();
    std::shared_ptr<models::plugin_chain_model> plugin_chain = std::make_shared<models::plugin_chain_model>();
    std::shared_ptr<models::fluxplay_model> fluxplay = std::make_shared<models::fluxplay_model>();
    std::shared_ptr<pmx::parameter_list_edit_state> list_edit = std::make_shared<pmx::parameter_list_edit_state>();
    std::shared_ptr<models::device_plugin_chain_model> device_chain =
        std::make_shared<models::device_plugin_chain_model>();

    // The reference leads into state itself, so a write such as host().browser_enabled = true
    // reaches every object built from the same state pointer.
    odr::pmx::instance::host_owned_instance_client_state_data& host() { return state->host_owned_state(); }
};

}  // namespace vq::odr::renderer::testing
