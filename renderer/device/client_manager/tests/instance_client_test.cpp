#include "device/client_manager/instance_client.hpp"

#include "base/testing/log_capture.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using odr::pmx::instance::device_owned_instance_client_state_data;
using odr::pmx::instance::host_owned_instance_client_state_data;
using odr::pmx::instance::instance_page;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class recording_host final : public instance_client_host_observer {
public:
    void device_owned_state_changed(client_odr_client_name client,
                                    const device_owned_instance_client_state_data& state) override
    {
        pages.push_back(fmt::format("{} {}", client, static_cast<int>(state.page)));
    }

    std::vector<std::string> pages;
};

class InstanceClientTest : public ::testing::Test {
protected:
    InstanceClientTest()
    {
        client.set_action_callback([this](const device_action& action) { actions.push_back(fmt::format("{}", action)); });
    }

    void enable(bool browser, bool fluxplay)
    {
        host_owned_instance_client_state_data state;
        state.browser_enabled = browser;
        state.fluxplay_enabled = fluxplay;
        client.set_host_owned_state(state);
    }

    std::shared_ptr<recording_host> host = std::make_shared<recording_host>();
    instance_client client{client_odr_client_name(vq::symbol("instance_00")), instance_info{}, host};
    std::vector<std::string> actions;
};

TEST_F(InstanceClientTest, PagesFollowWhatTheHostEnables)
{
    EXPECT_EQ(client.page(), instance_page::parameter);
    const auto has = [this](const char* page) { return client.has_page(vq::symbol(page)); };
    EXPECT_TRUE(has("parameter"));
    EXPECT_FALSE(has("mixer"));
    EXPECT_FALSE(has("browser"));
    EXPECT_FALSE(has("fluxplay"));
    EXPECT_FALSE(has("settings"));
    enable(true, true);
    EXPECT_TRUE(has("browser"));
    EXPECT_TRUE(has("fluxplay"));
    EXPECT_FALSE(has("mixer"));
}

TEST_F(InstanceClientTest, TheAgentHearsThePageOnlyWhenItChanges)
{
    const vq::testing::log_capture log;
    client.set_page(vq::symbol("mixer"));
    client.set_page(vq::symbol("mixer"));
    client.set_page(vq::symbol("settings"));
    // Disabled: Fluxplay changes nothing, the browser becomes the parameter page.
    client.set_page(vq::symbol("fluxplay"));
    EXPECT_EQ(client.page(), instance_page::mixer);
    client.set_page(vq::symbol("browser"));
    EXPECT_EQ(client.page(), instance_page::parameter);
    client.set_page(vq::symbol("browser"));
    EXPECT_THAT(host->pages, ElementsAre("instance_00 1", "instance_00 2"));
    EXPECT_THAT(log.lines(),
                ElementsAre("error: instance client: unknown page settings",
                            "error: instance_client::perform_page_change: fluxplay requested, but not available"));
    // Unfocused: the device is not asked for the page.
    EXPECT_THAT(actions, IsEmpty());
}

TEST_F(InstanceClientTest, TheFocusedClientHandsItsModelsAndPagesToTheDevice)
{
    enable(true, false);
    client.focus_acquired();
    client.set_page(vq::symbol("browser"));
    client.focus_released();
    client.set_page(vq::symbol("parameter"));
    EXPECT_THAT(actions, ElementsAre("set_odr_model browser", "set_odr_model parameter", "set_odr_model plugin_chain",
                                     "set_page parameter", "set_page browser"));
    EXPECT_THAT(host->pages, ElementsAre("instance_00 0", "instance_00 2"));
}

// Each time it takes the key lights it hands its key-glow model over; the
// agent hears only the changes of the key-light focus.
TEST_F(InstanceClientTest, TakingTheKeyLightsHandsTheKeyGlowModelToTheDeviceAndTellsTheAgentOfChanges)
{
    client.set_keyglow_owner(true);
    client.set_keyglow_owner(true);
    EXPECT_THAT(actions, ElementsAre("set_odr_model keyglow", "set_odr_model keyglow"));
    EXPECT_TRUE(client.models().state->device_owned_state().has_keyglow_focus);
    client.set_keyglow_owner(false);
    EXPECT_THAT(actions, SizeIs(2));
    EXPECT_FALSE(client.models().state->device_owned_state().has_keyglow_focus);
    EXPECT_FALSE(client.keyglow_owner);
    EXPECT_THAT(host->pages, ElementsAre("instance_00 2", "instance_00 2"));
}

TEST_F(InstanceClientTest, AsTheActiveInstanceItHandsItsStateToTheDeviceFocusedOrNot)
{
    client.take_play_assist();
    EXPECT_THAT(actions, ElementsAre("set_odr_model instance_client_state"));
}

TEST_F(InstanceClientTest, ADisabledPageFallsBackToTheParameterPage)
{
    enable(true, true);
    client.set_page(vq::symbol("fluxplay"));
    enable(true, false);
    EXPECT_EQ(client.page(), instance_page::parameter);
    client.set_page(vq::symbol("browser"));
    enable(true, true);
    EXPECT_EQ(client.page(), instance_page::browser);
    enable(false, true);
    EXPECT_EQ(client.page(), instance_page::parameter);
    EXPECT_THAT(host->pages, ElementsAre("instance_00 3", "instance_00 2", "instance_00 0", "instance_00 2"));
}

TEST_F(InstanceClientTest, AChangedPluginIdentifierDropsTheOldMappingFirst)
{
    const auto identify = [this](std::optional<std::string> identifier) {
        host_owned_instance_client_state_data state;
        state.dawcontrol_plugin_identifier = std::move(identifier);
        client.set_host_owned_state(state);
    };
    identify("plugin-1");
    identify("plugin-1");
    identify("plugin-2");
    identify(std::nullopt);
    identify(std::nullopt);
    EXPECT_THAT(actions,
                ElementsAre("set_plugin_identifier instance_00 plugin-1", "set_plugin_identifier instance_00 none",
                            "set_plugin_identifier instance_00 plugin-2", "set_plugin_identifier instance_00 none"));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
