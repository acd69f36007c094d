#include "app/application/renderer_application.hpp"
#include "app/standin/simulated_board.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/host/testing/channel_host.hpp"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <future>

// The stand-in renderer and a host endpoint in this process, joined by the
// simulated host-data channel. The host's clock is the test's: its
// heartbeats for a minute go out at once.
namespace vq::odr::protocol::pmx {
namespace {

using namespace std::chrono_literals;

class end_to_end : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        renderer::standin::write_board_files();
        simulated = std::make_unique<renderer::standin::simulated_board>();
        application.emplace(renderer::chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
        agent.emplace(simulated->bus(), simulated->coprocessor().raw());
        ASSERT_TRUE(agent->wait_for_link(10s));

        auto registry = std::make_shared<msgpack_support::symbol_registry>();
        for (const char* name : {"heartbeat", "handshake_reply", "device_setting", "client_instance_plugin_chain_model_set"}) {
            registry->add(vq::symbol(name));
        }
        link.emplace(*agent, host_options{.agent_version = "agent 7", .registry = registry, .flags = {}});
    }
    void TearDown() override
    {
        link.reset();
        application.reset();
        simulated.reset();
    }

    host& endpoint() { return link->endpoint(); }
    bool pump_until(const std::function<bool()>& done) { return link->pump_until(done); }

    // The name of the first plug-in in the instance's chain, read on the
    // Event thread where the instance clients live.
    std::string first_plugin_of(const client_odr_client_name& client)
    {
        std::promise<std::string> name;
        boost::asio::post(application->eventLoop(), [&] {
            const auto& clients = application->clientManager().instanceClients();
            const auto found = clients.find(client);
            std::string first;
            if (found != clients.end() && !found->second->models().plugin_chain->data().plugins.empty()) {
                first = found->second->models().plugin_chain->data().plugins.front().name;
            }
            name.set_value(first);
        });
        return name.get_future().get();
    }

    vq::testing::log_capture log;
    std::unique_ptr<renderer::standin::simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<renderer::RendererApplication> application;
    std::optional<protocol::testing::simulated_agent> agent;
    std::optional<testing::channel_host> link;
};

TEST_F(end_to_end, the_host_handshakes_keeps_its_heartbeat_for_a_minute_and_mirrors_a_change_each_way)
{
    endpoint().send_handshake();
    // The renderer replies, then tells its properties and settings.
    ASSERT_TRUE(pump_until([&] { return endpoint().device() && endpoint().device_settings(); }));
    EXPECT_EQ(endpoint().device()->protocol_version.to_string(), "2.4.0");
    EXPECT_EQ(endpoint().assets().free_space(), endpoint().device()->total_asset_space);
    EXPECT_EQ(*endpoint().device_settings(), odr::pmx::settings::make_default_settings_model_data());

    link->executor().advance(60s);
    EXPECT_TRUE(endpoint().heartbeat_running());

    host_model_observers::instance_models models;
    models.plugin_chain->data().plugins.resize(1);
    models.plugin_chain->data().plugins[0].name = "Reverb";
    const client_odr_client_name synth(vq::symbol("synth"));
    endpoint().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, models);
    endpoint().focus(synth);
    EXPECT_TRUE(pump_until([&] { return first_plugin_of(synth) == "Reverb"; }));
    EXPECT_TRUE(log.contains("add instance synth"));
    // Seven heartbeats arrived in step: the renderer never missed the agent.
    EXPECT_FALSE(log.contains("unexpected heartbeat"));
    const auto request = models::testing::array({2, "agent_heartbeat_request_handshake", models::testing::array({})});
    const auto received = agent->received();
    EXPECT_EQ(std::count(received.begin(), received.end(), request.encoded()), 0);
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
