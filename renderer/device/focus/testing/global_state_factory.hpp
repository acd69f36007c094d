#pragma once

#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/global_state/global_state_model.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <memory>

// A delegate factory with the shared models of the focus road and a global
// state delegate that counts its refreshes, for tests of the focus road.
namespace vq::odr::renderer::testing {

class counting_global_state_delegate final : public abstract_global_state_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    void set_ring_available() override { ++ring_resets; }
    bool shift_held() const override { return false; }
    std::uint32_t touched_encoders() const override { return 0; }
    std::uint8_t held_screen_buttons() const override { return 0; }

    int refreshes = 0;
    int ring_resets = 0;
};

// Delegates whose lights go nowhere, for the clients the client manager
// makes itself.
class quiet_notification_delegate final : public abstract_notification_device_specific_delegate {
public:
    void refresh_leds() override {}
};

class quiet_mcu_delegate final : public abstract_mcu_device_specific_delegate {
public:
    void refresh_leds() override {}
    void set_ring_active(bool) override {}
};

// The lights of an instance's pages go nowhere, and its page buttons do
// nothing.
class quiet_instance_delegate final : public abstract_instance_device_specific_delegate {
public:
    void refresh_leds() override {}
    void set_led_page(int) override {}
    bool shift_held() const override { return false; }
    std::uint32_t touched_encoders() const override { return 0; }
    touched_encoder_list touch_order() const override { return {}; }
    std::optional<std::uint8_t> last_touched_encoder() const override { return std::nullopt; }
    void set_page_leds(bool) override {}
    void set_transport_leds(bool) override {}
};

class no_page_buttons_filter final : public abstract_device_action_filter {
public:
    bool takes_action(const client_action&) const override { return false; }
    std::optional<pmx::instance_page_request> page_request(const client_action&) const override { return std::nullopt; }
};

class global_state_factory final : public stub_delegate_factory {
public:
    std::unique_ptr<abstract_instance_device_specific_delegate> create_instance_delegate(
        pmx::instance_client_models) override
    {
        return std::make_unique<quiet_instance_delegate>();
    }
    std::unique_ptr<abstract_device_action_filter> create_instance_action_filter(
        std::shared_ptr<const odr::pmx::instance::instance_client_state>) override
    {
        return std::make_unique<no_page_buttons_filter>();
    }
    std::unique_ptr<abstract_notification_device_specific_delegate> create_notification_delegate(
        std::shared_ptr<const notification_model>) override
    {
        return std::make_unique<quiet_notification_delegate>();
    }
    std::unique_ptr<abstract_mcu_device_specific_delegate> create_mcu_delegate(
        std::shared_ptr<const mcu_state_model>) override
    {
        return std::make_unique<quiet_mcu_delegate>();
    }
    // The last delegate made.
    std::unique_ptr<abstract_global_state_device_specific_delegate> create_global_state_delegate() override
    {
        auto made = std::make_unique<counting_global_state_delegate>();
        delegate = made.get();
        return made;
    }
    std::shared_ptr<pmx::global_state_model> global_state() const override { return model; }
    std::shared_ptr<models::device_plugin_chain_model> device_plugin_chain_model() const override { return chain; }

    std::shared_ptr<pmx::global_state_model> model = std::make_shared<pmx::global_state_model>();
    std::shared_ptr<models::device_plugin_chain_model> chain = std::make_shared<models::device_plugin_chain_model>();
    counting_global_state_delegate* delegate = nullptr;
};

}  // namespace vq::odr::renderer::testing
