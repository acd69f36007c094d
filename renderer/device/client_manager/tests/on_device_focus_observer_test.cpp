#include "device/client_manager/on_device_focus_observer.hpp"

#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/focus/testing/recording_client.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using testing::recording_client;

class focus_recording_mediator final : public testing::null_parser_renderer_mediator {
public:
    void setFocus(client_odr_client_name client) override { focused.push_back(fmt::format("{}", client)); }
    std::vector<std::string> focused;
};

TEST(OnDeviceFocusObserver, CountsOnlyLaterClientsOtherThanWelcomeAsInstancesAndTellsTheAgentEveryFocus)
{
    auto mediator = std::make_shared<focus_recording_mediator>();
    auto model = std::make_shared<pmx::global_state_model>();
    focus_switcher switcher;
    switcher.set_device_communicator(std::make_shared<testing::recording_device_communicator>());
    auto settings = std::make_shared<recording_client>("settings");
    switcher.register_device_client(settings);
    switcher.set_focus_observer(std::make_shared<OnDeviceFocusObserver>(mediator, model));
    auto instance = std::make_shared<recording_client>("instance_00");
    auto welcome = std::make_shared<recording_client>("welcome");
    switcher.register_device_client(instance);
    switcher.register_device_client(welcome);
    EXPECT_EQ(model->instance_names(), std::vector{instance->name()});

    switcher.focus_device_client(instance, std::nullopt, true);
    EXPECT_TRUE(model->focused_client_is_instance());
    switcher.focus_device_client(settings, std::nullopt, true);
    EXPECT_FALSE(model->focused_client_is_instance());
    EXPECT_EQ(model->focused_client_name(), settings->name());
    EXPECT_EQ(mediator->focused, (std::vector<std::string>{"instance_00", "settings"}));

    switcher.unregister_device_client(instance->name());
    EXPECT_TRUE(model->instance_names().empty());
}

}  // namespace
}  // namespace vq::odr::renderer
