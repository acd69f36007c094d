#pragma once

#include "clients/instance/browser_page_input.hpp"
#include "clients/instance/fluxplay_page_event_filter.hpp"
#include "clients/instance/instance_client_action.hpp"
#include "clients/instance/parameter_page_handler.hpp"
#include "device/delegates/abstract_device_action_filter.hpp"
#include "models/instance/instance_client_state_data.hpp"

#include <chrono>
#include <functional>
#include <optional>

// Which control does what on which page of an instance: the transport, edit
// and preset buttons, the page buttons through the device's filter, and the
// rest by the shown page. Event thread.
namespace vq::odr::renderer::pmx {

struct instance_event_context {
    const odr::pmx::instance::host_owned_instance_client_state_data& host;
    odr::pmx::instance::instance_page page;
    bool focused = false;
    bool shift = false;
    const abstract_device_action_filter& filter;
    parameter_page_handler& parameters;
    // When a tap on the tempo button happened.
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
    // The Fluxplay page's rules; without them its events pass on unchanged.
    fluxplay_page_event_filter* fluxplay = nullptr;
    // The browser page's rules; without them its events pass on unchanged.
    browser_page_input* browser = nullptr;
};

// Transport buttons: Play and the buttons that the transport section owns.
bool is_transport_button(client_action_kind kind);

// Nothing when the event does nothing here.
std::optional<instance_client_action> convert_instance_event(const client_action& event,
                                                             const instance_event_context& context);

}  // namespace vq::odr::renderer::pmx
