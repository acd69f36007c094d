#pragma once

#include "device/delegates/abstract_device_action_filter.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/delegates/pmx_device_specific_delegate_factory.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/component_led_controllers.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The pages of a host instance: the transport and edit lights while the
// transport lights are on, then the current page's lights while the page
// lights are on (else the plain page buttons).
class instance_client_delegate final : public abstract_instance_device_specific_delegate,
                                       public pmx_delegate_state_helper {
public:
    instance_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                             std::shared_ptr<const button_states> buttons,
                             std::shared_ptr<const erp_touch_state> touches,
                             std::shared_ptr<const models::device_plugin_chain_model> device_chain,
                             pmx::instance_client_models models);
    // The current page points into the delegate itself.
    instance_client_delegate(const instance_client_delegate&) = delete;
    instance_client_delegate& operator=(const instance_client_delegate&) = delete;

    void refresh_leds() override;
    void set_led_page(int page) override;
    bool shift_held() const override { return pmx_delegate_state_helper::shift_held(); }
    std::uint32_t touched_encoders() const override { return pmx_delegate_state_helper::touched_encoders(); }
    touched_encoder_list touch_order() const override { return pmx_delegate_state_helper::touch_order(); }
    std::optional<std::uint8_t> last_touched_encoder() const override
    {
        return pmx_delegate_state_helper::last_touched_encoder();
    }
    void set_page_leds(bool on) override { page_leds_ = on; }
    void set_transport_leds(bool on) override { transport_leds_ = on; }

private:
    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::shared_ptr<const instance_state> state_;
    browser_led_controller browser_;
    mixer_led_controller mixer_;
    parameter_page_led_controller parameter_page_;
    fluxplay_page_led_controller fluxplay_page_;
    transport_led_controller transport_;
    edit_led_controller edit_;
    const component_led_controller* page_ = &browser_;
    bool page_leds_ = false;
    bool transport_leds_ = false;
};

// Takes the page buttons (Browser, Plugin, Play Assist) from an instance
// client and turns a press into a request for a page not yet shown.
class instance_client_action_filter final : public abstract_device_action_filter {
public:
    explicit instance_client_action_filter(std::shared_ptr<const instance_state> state) : state_(std::move(state)) {}

    bool takes_action(const client_action& action) const override;
    std::optional<pmx::instance_page_request> page_request(const client_action& action) const override;

private:
    std::shared_ptr<const instance_state> state_;
};

}  // namespace vq::odr::renderer::pmx_mk3
