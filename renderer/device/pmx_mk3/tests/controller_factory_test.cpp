#include "device/pmx_mk3/controller_factory.hpp"

#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

class null_sender final : public vq::stm32mp1::pmx_mk3::hid_report_sender {
public:
    void sendHIDReport(const std::vector<std::uint8_t>&) override {}
};

class ControllerFactory : public ::testing::Test {
protected:
    std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> output =
        std::make_shared<vq::stm32mp1::pmx_mk3::led_interface>(std::make_shared<null_sender>(), true, 61);
    std::shared_ptr<led_hardware_controller> leds = std::make_shared<led_hardware_controller>(output, nullptr, 61);
    std::shared_ptr<button_states> buttons = std::make_shared<button_states>();
    std::shared_ptr<models::device_plugin_chain_model> chain = std::make_shared<models::device_plugin_chain_model>();
    controller_factory factory{buttons, leds, std::make_shared<erp_touch_state>(), chain};
};

TEST_F(ControllerFactory, MakesEveryDelegateOnTheSharedStateAndLights)
{
    EXPECT_EQ(factory.led_hardware_controller(), leds);
    EXPECT_EQ(factory.device_plugin_chain_model(), chain);
    ASSERT_NE(factory.global_state(), nullptr);
    EXPECT_EQ(factory.global_state(), factory.global_state());

    const auto settings = std::make_shared<odr::pmx::settings::settings_model>();
    const auto keyboard = std::make_shared<pmx::joycoder_text_keyboard_model>();
    const auto engine = std::make_shared<models::fluxplay_engine_model>();
    const pmx::template_page_state page;
    const auto instance_state = std::make_shared<odr::pmx::instance::instance_client_state>();
    std::vector<std::unique_ptr<abstract_device_specific_delegate_base>> delegates;
    delegates.push_back(factory.create_genericdaw_delegate(std::make_shared<genericdaw_state_model>()));
    delegates.push_back(factory.create_mcu_delegate(std::make_shared<mcu_state_model>()));
    delegates.push_back(factory.create_notification_delegate(std::make_shared<notification_model>()));
    delegates.push_back(
        factory.create_play_assist_delegate(engine, std::make_shared<models::global_play_assist_model>(engine)));
    delegates.push_back(factory.create_instance_delegate(
        {instance_state, std::make_shared<models::device_parameter_page_model>(),
         std::make_shared<models::device_browser_model>(), std::make_shared<models::plugin_chain_model>(),
         std::make_shared<models::fluxplay_model>(), std::make_shared<pmx::parameter_list_edit_state>()}));
    delegates.push_back(factory.create_global_state_delegate());
    delegates.push_back(factory.create_standalone_midi_delegate(page, settings));
    delegates.push_back(factory.create_settings_delegate(settings, std::make_shared<settings_page_view_state_model>(),
                                                         std::make_shared<text_input_model>(keyboard)));
    delegates.push_back(factory.create_midi_templates_delegate(
        settings, std::make_shared<midi_templates_view_state_model>(), std::make_shared<text_input_model>(keyboard)));
    delegates.push_back(factory.create_welcome_delegate(nullptr));
    delegates.push_back(factory.create_tempo_delegate());
    for (const auto& delegate : delegates) {
        ASSERT_NE(delegate, nullptr);
    }
    EXPECT_NE(factory.create_instance_action_filter(instance_state), nullptr);

    // The global state delegate lights Shift from the shared held buttons.
    buttons->set(12, true);
    delegates[5]->refresh_leds();
    EXPECT_EQ(output->state()[0], 126);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
