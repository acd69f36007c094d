#include "clients/tempo/tempo_config_client.hpp"

#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/pmx_mk3/delegates/tempo_config_client_device_delegate.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"
#include "device/pmx_mk3/testing/recording_parts.hpp"
#include "engines/models/global_play_assist_model.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace actions = client_actions;

class factory final : public testing::stub_delegate_factory {
public:
    std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return leds; }
    std::unique_ptr<abstract_tempo_config_device_specific_delegate> create_tempo_delegate() override
    {
        return std::make_unique<pmx_mk3::tempo_config_client_device_delegate>(
            leds, buttons, std::make_shared<pmx_mk3::erp_touch_state>());
    }

    std::shared_ptr<testing::recording_led_controller> leds = std::make_shared<testing::recording_led_controller>();
    std::shared_ptr<pmx_mk3::button_states> buttons = std::make_shared<pmx_mk3::button_states>();
};

class engine_observer final : public models::fluxplay_engine_model::observer {
public:
    explicit engine_observer(std::vector<std::string>& log) : log_(log) {}
    void model_changed(const models::fluxplay_engine_model_data&) override { log_.emplace_back("model"); }
    void midi_configuration_changed(const models::fluxplay_engine_model_data& data) override
    {
        log_.push_back(fmt::format("engine {:.2f}", data.midi_configuration.tempo));
    }

private:
    std::vector<std::string>& log_;
};

class TempoClient : public ::testing::Test {
protected:
    TempoClient()
    {
        engines->add_observer(observer);
        client.set_action_callback([this](const device_action& action) { log.push_back(fmt::format("{}", action)); });
    }

    // As the accessibility key handler does, the press reaches the hub
    // before the client.
    void tap_after(std::chrono::nanoseconds pause)
    {
        now += pause.count();
        hub->handle_button_event(tempo_control);
        EXPECT_TRUE(client.handle_unfocused_action(actions::button_tempo{true}));
    }
    float tempo() const { return engines->data().midi_configuration.tempo; }
    void set_tempo(float tempo) { engines->data().midi_configuration.tempo = tempo; }
    void activate_screen_reader()
    {
        hub->set_enabled(true);
        hub->set_status({true});
        sender.take();
    }
    // Runs the announcement timer if it is due within a second.
    void run_timer()
    {
        context.restart();
        context.run_for(1s);
    }

    static constexpr std::uint32_t tempo_control = 4;

    std::vector<std::string> log;
    std::shared_ptr<engine_observer> observer = std::make_shared<engine_observer>(log);
    std::shared_ptr<models::fluxplay_engine_model> engines = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<models::global_play_assist_model> play_assist =
        std::make_shared<models::global_play_assist_model>(engines);
    factory delegates;
    renderer::testing::recording_sender sender;
    std::shared_ptr<accessibility_hub> hub = pmx_mk3::testing::make_described_hub(sender);
    boost::asio::io_context context;
    std::int64_t now = 1'000'000'000'000;
    tempo_config_client client{play_assist, delegates, hub, context, [this] { return now; }};
};

TEST_F(TempoClient, TapsPublishTheMeasuredTempoToTheEnginesAndThenAsADeviceAction)
{
    EXPECT_EQ(client.name().value().view(), "tempo_config");
    tap_after(0ns);
    EXPECT_THAT(log, IsEmpty());  // one tap only starts a series
    tap_after(500ms);
    EXPECT_THAT(log, ElementsAre("engine 120.00", "set_tempo 120"));
    // A release is taken without a tap; other buttons are not the client's.
    EXPECT_TRUE(client.handle_unfocused_action(actions::button_tempo{false}));
    EXPECT_FALSE(client.handle_unfocused_action(actions::button_metro{true}));
    EXPECT_EQ(log.size(), 2U);
}

TEST_F(TempoClient, TapsAcrossTheSeriesGapAndTheirClamps)
{
    tap_after(0ns);
    tap_after(3s);  // exactly the gap: the same series
    EXPECT_FLOAT_EQ(tempo(), 20.0F);
    tap_after(3001ms);  // a new series, no tempo
    EXPECT_FLOAT_EQ(tempo(), 20.0F);
    tap_after(1ms);
    EXPECT_FLOAT_EQ(tempo(), 999.0F);
    // The last five taps count: four quick ones leave the ring.
    for (int i = 0; i < 5; ++i) {
        tap_after(1s);
    }
    EXPECT_FLOAT_EQ(tempo(), 60.0F);
}

TEST_F(TempoClient, EncoderStepsWithAndWithoutShiftOnlyWhileFocused)
{
    set_tempo(120.37F);
    client.handle_client_action(actions::joycoder_encoder_event{1}, false);
    EXPECT_THAT(log, IsEmpty());
    client.handle_client_action(actions::joycoder_encoder_event{1}, true);
    EXPECT_FLOAT_EQ(tempo(), 121.0F);
    set_tempo(120.37F);
    client.handle_client_action(actions::joycoder_encoder_event{-1}, true);
    EXPECT_FLOAT_EQ(tempo(), 120.0F);
    set_tempo(120.37F);
    delegates.buttons->set(pmx_mk3::button_states::shift_button, true);
    client.handle_client_action(actions::joycoder_encoder_event{1}, true);
    EXPECT_NEAR(tempo(), 120.38F, 1e-4F);
    delegates.buttons->set(pmx_mk3::button_states::shift_button, false);
    set_tempo(999.0F);
    client.handle_client_action(actions::joycoder_encoder_event{5}, true);
    EXPECT_FLOAT_EQ(tempo(), 999.0F);
    EXPECT_EQ(log.back(), "set_tempo 999");
}

TEST_F(TempoClient, ScreenButtonEightOrAJoycoderPushLeaveThePage)
{
    for (std::uint8_t button = 1; button <= 7; ++button) {
        client.handle_client_action(actions::display_button{true, button}, true);
    }
    client.handle_client_action(actions::display_button{false, 8}, true);
    client.handle_client_action(actions::joycoder_push_event{false}, true);
    EXPECT_THAT(log, IsEmpty());
    client.handle_client_action(actions::display_button{true, 8}, true);
    client.handle_client_action(actions::joycoder_push_event{true}, true);
    client.handle_client_action(actions::joycoder_push_event{true}, false);
    EXPECT_THAT(log, ElementsAre("release_focus tempo_config", "release_focus tempo_config"));
}

TEST_F(TempoClient, FocusChangesSetTheControlsTypeAndTextAndLightThePage)
{
    const auto control = [this] { return hub->controls().find(tempo_control, 1); };
    activate_screen_reader();
    client.focus_acquired();
    EXPECT_THAT(log, ElementsAre("set_page tempo_config"));
    EXPECT_FALSE(delegates.leds->take().empty());
    EXPECT_EQ(control()->type, accessibility_control_type::async_button);
    EXPECT_THAT(sender.take(), ::testing::Contains(::testing::EndsWith("/4/1 Tap Tempo")));
    tap_after(0ns);
    tap_after(400ms);
    EXPECT_EQ(control()->text, "150.00");

    client.focus_released();
    EXPECT_EQ(control()->type, accessibility_control_type::button);
    EXPECT_THAT(sender.take(), ::testing::Contains(::testing::EndsWith("/4/1 Tempo")));
}

TEST_F(TempoClient, AnnouncementsArePacedToTheTappingAndSilentWhileTheSwitchIsOff)
{
    client.focus_acquired();
    tap_after(0ns);
    tap_after(500ms);
    EXPECT_TRUE(sender.take().empty());  // the screen reader is off
    context.restart();
    EXPECT_EQ(context.poll(), 0U);  // and no timer runs

    activate_screen_reader();
    client.focus_acquired();
    sender.take();
    // At 120 BPM every fourth tap is spoken; the text always follows.
    std::vector<std::string> speeches;
    for (int i = 0; i < 8; ++i) {
        tap_after(500ms);
        for (const auto& line : sender.take()) {
            if (line.starts_with("trigger_speech")) {
                speeches.push_back(fmt::format("tap {}", i));
            } else {
                EXPECT_THAT(line, ::testing::EndsWith("/4/1 120.00"));
            }
        }
    }
    EXPECT_THAT(speeches, ElementsAre("tap 3", "tap 7"));
    // No tap for 3000 / 4 ms: the tempo is spoken once more.
    tap_after(500ms);
    sender.take();
    run_timer();
    EXPECT_THAT(sender.take(), ElementsAre(::testing::StartsWith("trigger_speech")));
    // Leaving the page cancels the timer.
    tap_after(500ms);
    client.focus_released();
    sender.take();
    run_timer();
    EXPECT_THAT(sender.take(), IsEmpty());
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
