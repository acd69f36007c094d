#include "device/focus/device_client.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/focus/testing/recording_client.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

using testing::recording_client;
using testing::recording_device_communicator;
using ::testing::IsEmpty;
namespace device_actions = actions::device_actions;

TEST(DeviceClient, ActionsOfAClientNeverRegisteredGoNowhere)
{
    vq::testing::log_capture log;
    recording_client client("settings");
    client.perform_action(device_actions::set_page{vq::symbol("settings")});
    client.perform_action(device_actions::request_focus{client.name()});
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(DeviceClient, ADeviceWithoutHandlerDropsItsActionsQuietly)
{
    vq::testing::log_capture log;
    recording_device_communicator device;
    device.deliver(client_actions::button_play{true});
    device.set_action_handler(nullptr);
    device.deliver(client_actions::erp_event{3, 0.5F});
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(DeviceClient, TheDefaultsLetGoAndNeverSuppressFocusTracking)
{
    class plain final : public device_client {
    public:
        plain() : device_client(client_odr_client_name(vq::symbol("plain"))) {}
        void handle_client_action(const client_action&, bool) override {}
        bool can_acquire_focus() const override { return true; }
        void focus_acquired() override {}
        void focus_released() override {}
    } client;
    EXPECT_TRUE(client.can_release_focus());
    EXPECT_FALSE(client.suppresses_focus_tracking());
    EXPECT_FALSE(client.handle_unfocused_action(client_actions::button_play{true}));
}

// A client whose action gets it unregistered while the action runs: the
// callback that is running stays intact.
TEST(DeviceClient, AClientUnregisteredByItsOwnActionIsSafe)
{
    focus_switcher switcher;
    auto device = std::make_shared<recording_device_communicator>();
    switcher.set_device_communicator(device);
    auto client = std::make_shared<recording_client>("instance_00");
    switcher.register_device_client(client);

    class unregistering_filter final : public abstract_global_client {
    public:
        unregistering_filter(focus_switcher& switcher, std::shared_ptr<device_client> client)
            : switcher_(switcher), client_(std::move(client))
        {
        }
        bool handle_client_action(const client_action&) override { return false; }
        bool handle_device_action(const device_action&) override
        {
            switcher_.unregister_device_client(client_);
            return false;
        }

    private:
        focus_switcher& switcher_;
        std::shared_ptr<device_client> client_;
    };
    switcher.set_action_filter(std::make_shared<unregistering_filter>(switcher, client));

    client->perform_action(device_actions::set_page{vq::symbol("mixer")});
    EXPECT_EQ(device->actions.size(), 1U);
    EXPECT_EQ(switcher.find_client(client->name()), nullptr);
    client->perform_action(device_actions::set_page{vq::symbol("mixer")});
    EXPECT_EQ(device->actions.size(), 1U);
}

TEST(DeviceClient, AnOdrClientKeepsAShareOfTheLedHardwareController)
{
    class leds final : public abstract_led_hardware_controller {
    public:
        void set_led_groups(std::span<const std::span<const led_entry>>) override {}
    };
    class factory final : public testing::stub_delegate_factory {
    public:
        std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return leds; }
        std::shared_ptr<abstract_led_hardware_controller> leds = std::make_shared<class leds>();
    } delegates;
    class client final : public odr_client {
    public:
        using odr_client::odr_client;
        void handle_client_action(const client_action&, bool) override {}
        bool can_acquire_focus() const override { return true; }
        void focus_acquired() override {}
        void focus_released() override {}
    };

    const long before = delegates.leds.use_count();
    {
        client kept(client_odr_client_name(vq::symbol("tempo_config")), delegates);
        EXPECT_EQ(delegates.leds.use_count(), before + 1);
    }
    EXPECT_EQ(delegates.leds.use_count(), before);
}

}  // namespace
}  // namespace vq::odr::renderer
