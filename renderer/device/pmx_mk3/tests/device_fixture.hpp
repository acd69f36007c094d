/*
 * Builds one complete device out of recorders and brings it to a quiet starting point. Members are
 * constructed from top to bottom: the two records come first, then the parts that write to them,
 * then the device that uses the parts, and the client and the switcher last. Destruction runs the
 * other way, so the records outlive whatever may still write to them. The constructor body
 * connects the pieces and empties both records, so a test begins with the lines it causes itself.
 */
#pragma once

#include "base/testing/log_capture.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/focus/testing/recording_client.hpp"
#include "device/pmx_mk3/pmx_mk3.hpp"
#include "device/pmx_mk3/testing/recording_parts.hpp"
#include "models/settings/settings_model.hpp"

#include <gtest/gtest.h>

#include <memory>

// The device application with recording parts around it, a focus switcher
// as its client action handler and one recording client that holds the focus.
namespace vq::odr::renderer::pmx_mk3::testing {

// An unsigned property event: its four-character code and value.
inline VQ::Kestrel2::DeviceEvent property(std::uint32_t code, std::uint32_t value)
{
    // The event type given here and the member of value filled below have to agree.
    VQ::Kestrel2::DeviceEvent event(VQ::Kestrel2::DeviceEvent::UIntProperty, code);
    event.value.uintValue = value;
    return event;
}

class DeviceFixture : public ::testing::Test {
protected:
    DeviceFixture()
    {
        // The engine recorder prints these names when an observer comes or goes, as in "engine -
        // settings engine".
        engineModel->name(display.fluxplay_engine, "fluxplay engine");
        engineModel->name(display.settings.engine, "settings engine");
        switcher.set_device_communicator(device);
        switcher.register_device_client(client);
        switcher.focus_device_client(client, std::nullopt, false);
        // The key glow observer is made inside the device, so it is reached as the first observer
        // on the engine model. at() throws if none is attached by now.
        engineModel->name(engineModel->observers().at(0), "key glow observer");
        // Has to stay after the wiring above, or lines from the setup would turn up in the tests'
        // exact comparisons.
        log.clear();
        captured.clear();
    }
    // Keeps the order of arrival and drops the rest of each entry. The constructor does not empty
    // client->actions, so anything recorded while the client took the focus is included.
    std::vector<client_action> received() const
    {
        std::vector<client_action> actions;
        for (const auto& entry : client->actions) {
            actions.push_back(entry.action);
        }
        return actions;
    }

    vq::testing::log_capture captured;
    event_log log;
    std::shared_ptr<recording_display_controller> displayController =
        std::make_shared<recording_display_controller>(log);
    std::shared_ptr<recording_report_sender> reports = std::make_shared<recording_report_sender>();
    std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds =
        std::make_shared<vq::stm32mp1::pmx_mk3::led_interface>(reports, false, 61);
    std::shared_ptr<recording_parser_mediator> mediator = std::make_shared<recording_parser_mediator>();
    std::shared_ptr<odr::pmx::settings::settings_model> settings = std::make_shared<odr::pmx::settings::settings_model>(
        odr::pmx::settings::make_default_settings_model_data());
    std::shared_ptr<recording_fluxplay_engine_model> engineModel =
        std::make_shared<recording_fluxplay_engine_model>(log);
    std::shared_ptr<recording_global_play_assist_model> playAssist =
        std::make_shared<recording_global_play_assist_model>(log);
    std::shared_ptr<recording_keyglow_engine> keyglow = std::make_shared<recording_keyglow_engine>(log);
    display_observers display = make_recording_display_observers(log);
    // Gets one entry for each call of the callback that the device receives below.
    std::vector<bool> engineOutput;
    renderer::testing::recording_sender accessibilityEvents;
    std::shared_ptr<accessibility_hub> hub = make_described_hub(accessibilityEvents);
    std::shared_ptr<recording_accessible_display> accessibleDisplay = std::make_shared<recording_accessible_display>();
    std::shared_ptr<PMX_MK3> device = std::make_shared<PMX_MK3>(
        displayController, leds, mediator, settings, engineModel, playAssist, hub,
        [this](bool toDevice) { engineOutput.push_back(toDevice); },
        PMX_MK3::parts{keyglow, display, accessibleDisplay, nullptr});
    std::shared_ptr<renderer::testing::recording_client> client =
        std::make_shared<renderer::testing::recording_client>("standalone_midi");
    focus_switcher switcher;
};

}  // namespace vq::odr::renderer::pmx_mk3::testing
