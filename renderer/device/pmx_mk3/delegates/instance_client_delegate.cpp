/*
 * Draws the lights of an instance client and turns its page buttons into page requests. The
 * delegate owns one LED controller per page plus those for transport and edit; set_led_page
 * chooses the page and refresh_leds lets the chosen controllers append to one list, which is sent
 * once. The action filter is separate: it shares only the instance state and reads the shown page
 * from there, not from the delegate.
 */
#include "device/pmx_mk3/delegates/instance_client_delegate.hpp"

namespace vq::odr::renderer::pmx_mk3 {

// The state model goes to every controller, so it is copied each time and not moved; device_chain
// has a single user and can be moved.
instance_client_delegate::instance_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                                   std::shared_ptr<const button_states> buttons,
                                                   std::shared_ptr<const erp_touch_state> touches,
                                                   std::shared_ptr<const models::device_plugin_chain_model> device_chain,
                                                   pmx::instance_client_models models)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      state_(models.state),
      browser_(models.browser, models.plugin_chain, models.state),
      mixer_(models.state),
      parameter_page_(models.parameters, models.plugin_chain, models.state, std::move(device_chain),
                      models.list_edit),
      fluxplay_page_(models.fluxplay, models.state),
      transport_(models.state),
      edit_(models.state)
{
}

// Stores a pointer to a member and sends nothing. An unknown number clears the page, and the next
// refresh then shows the plain page buttons.
void instance_client_delegate::set_led_page(int page)
{
    switch (page) {
    case 0: page_ = &browser_; break;
    case 1: page_ = &mixer_; break;
    case 2: page_ = &parameter_page_; break;
    case 3: page_ = &fluxplay_page_; break;
    default: page_ = nullptr; break;
    }
}

void instance_client_delegate::refresh_leds()
{
    const button_states& held = buttons();
    led_pairs pairs;
    if (transport_leds_) {
        transport_.append_leds(pairs, held);
        edit_.append_leds(pairs, held);
    }
    // The null check is needed because set_led_page may have cleared the page even though page
    // lights are on.
    if (page_leds_ && page_ != nullptr) {
        page_->append_leds(pairs, held);
    } else {
        component_led_controller_page::append_page_button_leds(pairs, held, state_->get_host_owned_state().browser_enabled,
                                                               std::nullopt, false);
    }
    leds_->set_leds(pairs);
}

// Looks at the kind of action alone, so releases are taken as well as presses.
bool instance_client_action_filter::takes_action(const client_action& action) const
{
    return std::holds_alternative<client_actions::button_plugin>(action) ||
           std::holds_alternative<client_actions::button_browser>(action) ||
           std::holds_alternative<client_actions::button_play_assist>(action);
}

// A taken action need not yield a request: a release, or a press for the page already shown, gives
// nullopt. Pressing Browser on the browser page therefore does nothing.
std::optional<pmx::instance_page_request> instance_client_action_filter::page_request(const client_action& action) const
{
    const instance_page shown = state_->get_device_owned_state().page;
    if (const auto* browser = std::get_if<client_actions::button_browser>(&action)) {
        if (browser->pressed && shown != instance_page::browser) {
            return pmx::instance_page_request::browser_page;
        }
    } else if (const auto* plugin = std::get_if<client_actions::button_plugin>(&action)) {
        if (plugin->pressed && shown != instance_page::parameter) {
            return pmx::instance_page_request::parameter_page;
        }
    } else if (const auto* play_assist = std::get_if<client_actions::button_play_assist>(&action)) {
        // This page has one more condition than the others: the host must have enabled it.
        if (play_assist->pressed && shown != instance_page::fluxplay &&
            state_->get_host_owned_state().fluxplay_enabled) {
            return pmx::instance_page_request::fluxplay_page;
        }
    }
    return std::nullopt;
}

}  // namespace vq::odr::renderer::pmx_mk3
