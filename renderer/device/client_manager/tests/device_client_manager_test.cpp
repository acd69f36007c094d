#include "device/client_manager/device_client_manager.hpp"
#include "device/focus/testing/recording_client.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

using testing::recording_client;
using testing::recording_device_communicator;
using ::testing::ElementsAre;

TEST(DeviceClientManager, TheDeviceHandsItsActionsToTheFocusSwitcherAndLearnsEveryHostChange)
{
    vq::testing::log_capture log;
    auto device = std::make_shared<recording_device_communicator>();
    DeviceClientManager manager(device);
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

}  // namespace
}  // namespace vq::odr::renderer
