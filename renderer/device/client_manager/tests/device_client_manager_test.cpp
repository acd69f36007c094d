#include "device/client_manager/device_client_manager.hpp"
#include "device/data_tracking/testing/recording_event_sender.hpp"
#include "device/data_tracking/testing/test_dispatcher.hpp"
#include "device/focus/testing/recording_client.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/board_root.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace vq::odr::renderer {
namespace {

using testing::recording_client;
using testing::recording_device_communicator;
using testing::recording_event_sender;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ClientManager : public os::testing::board_test {
protected:
    std::shared_ptr<recording_device_communicator> device = std::make_shared<recording_device_communicator>();
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>(odr::pmx::settings::make_default_settings_model_data());
    std::shared_ptr<recording_event_sender> sender = std::make_shared<recording_event_sender>();
    DeviceClientManager manager{device, settings,
                                {std::make_shared<testing::test_dispatcher>(),
                                 [](std::function<void()> job) { job(); }, sender,
                                 os::board_path("/vq/datatracking/")}};
};

TEST_F(ClientManager, TheDeviceHandsItsActionsToTheFocusSwitcherAndLearnsEveryHostChange)
{
    vq::testing::log_capture log;
    auto client = std::make_shared<recording_client>("standalone_midi");
    manager.focusSwitcher().register_device_client(client);
    device->deliver(client_actions::button_play{true});
    EXPECT_THAT(client->actions, ElementsAre(recording_client::received{client_actions::button_play{true}, false}));

    manager.handleHostConnectionChanged(true);
    manager.handleHostConnectionChanged(true);
    manager.handleHostConnectionChanged(false);
    // A handshake without a host marks the host first.
    manager.handleAgentConnectionChanged(true);
    EXPECT_THAT(device->host_connected, ElementsAre(true, false, true));
    EXPECT_TRUE(log.contains("warning: handshake received, but host not connected. calling "
                             "handleHostConnectionChanged manually"));
}

TEST_F(ClientManager, AFailingInstanceUpdateIsLoggedAndTheNextOneRuns)
{
    vq::testing::log_capture log;
    const client_odr_client_name synth{vq::symbol("synth")};
    manager.addInstanceClient(synth, {});
    manager.updateInstanceClient(synth, [](pmx::instance_client&) { throw std::runtime_error("bad state"); });
    manager.updateInstanceClient(synth, [](pmx::instance_client&) { throw 7; });
    int runs = 0;
    manager.updateInstanceClient(synth, [&runs](pmx::instance_client&) { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(log.lines(), ElementsAre("error: updateInstanceClient: update of synth failed: bad state",
                                         "error: updateInstanceClient: update of synth failed"));
}

TEST_F(ClientManager, UsageDataFollowTheSettingAndReachTheAgentWhileOneIsConnected)
{
    // Nothing is tracked until the settings are announced.
    manager.trackDeviceBooted();
    settings->notify_model_changed();
    manager.trackDeviceBooted();
    ASSERT_NE(device->usage_tracker, nullptr);
    device->usage_tracker->record_event("Accessibility Mode", protocol::property_value{std::int64_t{1}});

    manager.handleAgentConnectionChanged(true);
    EXPECT_THAT(sender->summary(), ElementsAre("Device connected", "on", "[2]"));
    const auto& stored = std::get<recording_event_sender::batch>(sender->calls[2]);
    EXPECT_EQ(stored[0].name, "Device Booted");
    EXPECT_EQ(stored[1].name, "Accessibility Mode");

    // The focus switcher's focus changes.
    auto client = std::make_shared<recording_client>("tempo_config");
    manager.focusSwitcher().register_device_client(client);
    manager.focusSwitcher().focus_device_client(client, std::nullopt, true);
    EXPECT_EQ(sender->summary().back(), "Focus Changed");

    // Goodbye, then the host goes: events land in files again.
    sender->calls.clear();
    manager.handleAgentConnectionChanged(false);
    manager.trackDeviceBooted();
    manager.handleHostConnectionChanged(false);
    EXPECT_THAT(sender->calls, IsEmpty());
    EXPECT_EQ(detail::event_persister::list_tmp_files(os::board_path("/vq/datatracking/")).size(), 2U);

    auto& data = settings->data();
    data.usage_data_tracking_enabled = false;
    settings->notify_usage_data_tracking_changed();
    EXPECT_FALSE(manager.dataTrackingHub().active());
    manager.focusSwitcher().unregister_device_client(client);
}

}  // namespace
}  // namespace vq::odr::renderer
