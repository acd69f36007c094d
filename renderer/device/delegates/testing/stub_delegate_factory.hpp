/*
 * Answers each factory call with a null pointer and keeps none of the arguments, so code that
 * needs a factory can be built without a device behind it. A test derives from the class and
 * replaces just the calls its client depends on. Whatever is left alone hands out null, which the
 * calling code must not dereference.
 */
#pragma once

#include "device/delegates/pmx_device_specific_delegate_factory.hpp"

// A delegate factory that makes nothing, for tests to override what they use.
namespace vq::odr::renderer::testing {

// Each pure virtual call of the base has an override here, so the class can be instantiated as it
// is. A new pure virtual call in the base needs a stub here too, or tests that create this class
// stop compiling.
class stub_delegate_factory : public pmx::pmx_device_specific_delegate_factory {
public:
    std::unique_ptr<abstract_genericdaw_device_specific_delegate> create_genericdaw_delegate(
        std::shared_ptr<const genericdaw_state_model>) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_mcu_device_specific_delegate> create_mcu_delegate(
        std::shared_ptr<const mcu_state_model>) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_notification_device_specific_delegate> create_notification_delegate(
        std::shared_ptr<const notification_model>) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_play_assist_device_specific_delegate> create_play_assist_delegate(
        std::shared_ptr<const models::fluxplay_engine_model>,
        std::shared_ptr<const models::global_play_assist_model>) override
    {
        return nullptr;
    }
    // odr_client fetches this pointer once, in its constructor, and dereferences it in its own
    // accessor. With null the client can still be constructed, but a test whose client reaches for
    // the LEDs must override this before constructing it.
    std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return nullptr; }
    std::unique_ptr<abstract_instance_device_specific_delegate> create_instance_delegate(
        pmx::instance_client_models) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_device_action_filter> create_instance_action_filter(
        std::shared_ptr<const odr::pmx::instance::instance_client_state>) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_global_state_device_specific_delegate> create_global_state_delegate() override
    {
        return nullptr;
    }
    // The page comes by reference and is not stored. An override that makes a real delegate needs
    // a page that lives as long as the delegate reads it.
    std::unique_ptr<abstract_standalone_midi_device_specific_delegate> create_standalone_midi_delegate(
        const pmx::template_page_state&, std::shared_ptr<const settings_model>) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_settings_device_specific_delegate> create_settings_delegate(
        std::shared_ptr<const settings_model>, std::shared_ptr<const settings_page_view_state_model>,
        std::shared_ptr<const text_input_model>) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_midi_templates_device_specific_delegate> create_midi_templates_delegate(
        std::shared_ptr<const settings_model>, std::shared_ptr<const midi_templates_view_state_model>,
        std::shared_ptr<const text_input_model>) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_welcome_device_specific_delegate> create_welcome_delegate(
        const std::shared_ptr<AbstractDeviceDisplayController>&) override
    {
        return nullptr;
    }
    std::unique_ptr<abstract_tempo_config_device_specific_delegate> create_tempo_delegate() override
    {
        return nullptr;
    }
    std::shared_ptr<pmx::global_state_model> global_state() const override { return nullptr; }
    std::shared_ptr<models::device_plugin_chain_model> device_plugin_chain_model() const override { return nullptr; }
};

}  // namespace vq::odr::renderer::testing
