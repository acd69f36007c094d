/*
 * Declares the concrete factory through which client code, knowing only the abstract base, obtains
 * the delegates for this keyboard. The object is set up completely by its constructor and none of
 * its pointers is replaced afterwards, so what an accessor returns is the same object that the
 * delegates were given. Button and touch state is held as pointer to const: the factory and its
 * delegates read it, and whoever feeds it must hold a non-const pointer of its own.
 */
#pragma once

#include "device/delegates/pmx_device_specific_delegate_factory.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/button_states.hpp"
#include "device/pmx_mk3/erp_touch_state.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// This keyboard's delegate factory: the delegates it makes share the held
// buttons, the touched encoders and the LED hardware controller; it makes
// the global state model, which its delegates and the clients share.
class controller_factory final : public pmx::pmx_device_specific_delegate_factory {
public:
    // The types are qualified with pmx_mk3:: and models:: because the class has member functions
    // named led_hardware_controller and device_plugin_chain_model, which would hide the plain type
    // names inside the class.
    controller_factory(std::shared_ptr<const button_states> buttons,
                       std::shared_ptr<pmx_mk3::led_hardware_controller> leds,
                       std::shared_ptr<const erp_touch_state> touches,
                       std::shared_ptr<models::device_plugin_chain_model> device_chain);

    std::unique_ptr<abstract_genericdaw_device_specific_delegate> create_genericdaw_delegate(
        std::shared_ptr<const genericdaw_state_model> state) override;
    std::unique_ptr<abstract_mcu_device_specific_delegate> create_mcu_delegate(
        std::shared_ptr<const mcu_state_model> state) override;
    std::unique_ptr<abstract_notification_device_specific_delegate> create_notification_delegate(
        std::shared_ptr<const notification_model> queue) override;
    std::unique_ptr<abstract_play_assist_device_specific_delegate> create_play_assist_delegate(
        std::shared_ptr<const models::fluxplay_engine_model> engine,
        std::shared_ptr<const models::global_play_assist_model> global) override;
    // Converts to the abstract LED controller and shares ownership, so the hardware controller
    // outlives the factory for as long as a caller keeps the result.
    std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return leds_; }
    std::unique_ptr<abstract_instance_device_specific_delegate> create_instance_delegate(
        pmx::instance_client_models models) override;
    std::unique_ptr<abstract_device_action_filter> create_instance_action_filter(
        std::shared_ptr<const odr::pmx::instance::instance_client_state> state) override;
    std::unique_ptr<abstract_global_state_device_specific_delegate> create_global_state_delegate() override;
    std::unique_ptr<abstract_standalone_midi_device_specific_delegate> create_standalone_midi_delegate(
        const pmx::template_page_state& page, std::shared_ptr<const settings_model> settings) override;
    std::unique_ptr<abstract_settings_device_specific_delegate> create_settings_delegate(
        std::shared_ptr<const settings_model> settings, std::shared_ptr<const settings_page_view_state_model> view,
        std::shared_ptr<const text_input_model> input) override;
    std::unique_ptr<abstract_midi_templates_device_specific_delegate> create_midi_templates_delegate(
        std::shared_ptr<const settings_model> settings, std::shared_ptr<const midi_templates_view_state_model> view,
        std::shared_ptr<const text_input_model> input) override;
    std::unique_ptr<abstract_welcome_device_specific_delegate> create_welcome_delegate(
        const std::shared_ptr<AbstractDeviceDisplayController>& display) override;
    std::unique_ptr<abstract_tempo_config_device_specific_delegate> create_tempo_delegate() override;
    // Never null, since the constructor makes the model; the result may be changed by its holder,
    // and the global state and settings delegates are given the same object.
    std::shared_ptr<pmx::global_state_model> global_state() const override { return global_state_; }
    // Returns the pointer from the constructor, so it is null if null was passed there.
    std::shared_ptr<models::device_plugin_chain_model> device_plugin_chain_model() const override
    {
        return device_chain_;
    }

    // Returns a reference to the member pointer, not a new share: it is valid only while the
    // factory lives, so copy the pointer to keep the state longer. The same holds for touches().
    const std::shared_ptr<const button_states>& buttons() const { return buttons_; }
    const std::shared_ptr<const erp_touch_state>& touches() const { return touches_; }

private:
    // The declaration order from here on is also the initialization order, and the constructor's
    // initializer list mirrors it; change both together.
    std::shared_ptr<const button_states> buttons_;
    std::shared_ptr<const erp_touch_state> touches_;
    // Pointer to non-const, unlike the two above, because delegates write lights through it.
    std::shared_ptr<pmx_mk3::led_hardware_controller> leds_;
    std::shared_ptr<pmx::global_state_model> global_state_;
    std::shared_ptr<models::device_plugin_chain_model> device_chain_;
};

}  // namespace vq::odr::renderer::pmx_mk3
