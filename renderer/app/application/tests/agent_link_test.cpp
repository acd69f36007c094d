#include "app/application/renderer_application.hpp"

#include "app/standin/simulated_board.hpp"
#include "base/os/testing/board_environment.hpp"
#include "base/testing/log_capture.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"
#include "protocol/testing/simulated_agent.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

// The renderer as the stand-in runs it, talking with an agent over the
// simulated host-data channel.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace models::testing;
using ::testing::ElementsAre;
using ::testing::SizeIs;

bytes device_setting_by_id(std::uint16_t method, const odr::pmx::settings::settings_model_data& settings)
{
    return written([&](odr::codec::record_packer& packer) {
        packer.pack_array(3);
        packer.pack(2);
        packer.pack(method);
        packer.pack_array(1);
        odr::pmx::settings::pack_settings_model_data(packer, settings);
    });
}

class AgentLink : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        standin::write_board_files();
        simulated = std::make_unique<standin::simulated_board>();
        application.emplace(chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
        agent.emplace(simulated->bus(), simulated->coprocessor().raw());
        ASSERT_TRUE(agent->wait_for_link(10s));
    }
    void TearDown() override
    {
        application.reset();
        simulated.reset();
    }

    void send(const msgpack_literal& message) { ASSERT_TRUE(agent->send(message.encoded())); }

    // The coprocessor's first input reports carry the root key: once it is
    // known, the device's properties are complete.
    bool rootKeyKnown()
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            std::promise<bool> known;
            application->dispatchOnEventThread([&] {
                known.set_value(application->deviceApplication().deviceProperties().contains(vq::symbol("root_key")));
            });
            if (known.get_future().get()) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    vq::testing::log_capture log;
    std::unique_ptr<standin::simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
    std::optional<protocol::testing::simulated_agent> agent;
};

TEST_F(AgentLink, AnAgentHandshakesKeepsItsHeartbeatAndChangesASetting)
{
    // A heartbeat before any handshake asks for one.
    send(array({2, "heartbeat", array({})}));
    ASSERT_TRUE(agent->wait_for_messages(1, 10s));
    EXPECT_EQ(agent->received()[0], array({2, "agent_heartbeat_request_handshake", array({})}).encoded());

    ASSERT_TRUE(rootKeyKnown());
    send(array({2, "handshake",
                array({map({{"host_protocol_version", "2.4.0"},
                            {"symbol_registry", array({"handshake_reply", "device_setting", "heartbeat"})},
                            {"agent_version", "agent 5"},
                            {"utc_clock", "2025-03-01T14:05:09+0000"},
                            {"disable_heartbeat_validation", false}})})}));
    ASSERT_TRUE(agent->wait_for_messages(4, 10s));
    const std::string model = application->displayRenderer().deviceDisplayModel().deviceInfo().hardwareModel().toStdString();
    EXPECT_EQ(agent->received()[1], array({2, 0,
                                           array({map({{"device_protocol_version", "2.4.0"},
                                                       {"total_asset_space", 104857600u},
                                                       {"assets", array({})},
                                                       {"os_version", "1.3.0"},
                                                       {"firmware_version", "2.0.3"},
                                                       {"renderer_version", "v2.0.7"},
                                                       {"hw_model", std::string_view(model)}})})})
                                        .encoded());
    auto settings = odr::pmx::settings::make_default_settings_model_data();
    EXPECT_EQ(agent->received()[2], array({2, "device_properties", array({map({{"root_key", 0u}})})}).encoded());
    EXPECT_EQ(agent->received()[3], device_setting_by_id(1, settings));
    EXPECT_THAT(board().calls().calls("clock_settime"),
                ElementsAre(os::testing::recorded_call{"clock_settime", {std::to_string(CLOCK_REALTIME), "1740837909"}}));

    // A heartbeat by its id is expected now; a partial settings record
    // changes only what it holds.
    send(array({2, 2, array({})}));
    send(array({2, "settings_set", array({map({{"led_brightness", 0.25}})})}));
    send(array({2, "settings_get", array({})}));
    ASSERT_TRUE(agent->wait_for_messages(5, 10s));
    settings.led_brightness = 0.25F;
    EXPECT_THAT(agent->received(), SizeIs(5));
    EXPECT_EQ(agent->received()[4], device_setting_by_id(1, settings));
    EXPECT_FALSE(settings.midi_templates.empty());
}

// The request for a handshake is sent on the thread that asks for it; it
// must not mix with the settings that the IntercoreIO thread sends meanwhile.
TEST_F(AgentLink, SendsFromAnotherThreadNeverMixWithTheIntercoreThreads)
{
    send(array({2, "handshake",
                array({map({{"host_protocol_version", "2.4.0"},
                            {"symbol_registry", array({"agent_heartbeat_request_handshake", "device_setting"})},
                            {"agent_version", "agent 5"},
                            {"utc_clock", "2025-03-01T14:05:09+0000"},
                            {"disable_heartbeat_validation", true}})})}));
    ASSERT_TRUE(agent->wait_for_messages(2, 10s));

    constexpr int rounds = 50;
    std::thread requester([this] {
        for (int i = 0; i < rounds; ++i) {
            application->agentCommunicator().requestHandshake();
        }
    });
    for (int i = 0; i < rounds; ++i) {
        send(array({2, "settings_get", array({})}));
    }
    requester.join();

    // Every frame arrives whole: each of them is one of the two messages.
    const auto request = array({2, 0, array({})}).encoded();
    const auto setting = device_setting_by_id(1, odr::pmx::settings::make_default_settings_model_data());
    const auto all_arrived = [&] {
        const auto received = agent->received();
        return std::count(received.begin(), received.end(), request) == rounds &&
               std::count(received.begin(), received.end(), setting) == rounds + 1;
    };
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!all_arrived() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(all_arrived());
}

}  // namespace
}  // namespace vq::odr::renderer
