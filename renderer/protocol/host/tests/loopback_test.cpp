/*
 * Runs a host and a device endpoint against each other in one process and checks what each makes
 * of the other's messages. The way to the device is direct, so a command is on record when the
 * host's call returns. The way back goes through the manual executor, so what the device says
 * reaches the host only in run_pending(). Each test connects first, then acts on one side and
 * reads the recorded commands or the host's state.
 */
#include "base/testing/log_capture.hpp"
#include "board/files/file_helpers.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/device/device.hpp"
#include "protocol/host/host.hpp"
#include "protocol/host/testing/framed_pipe.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"
#include "protocol/host/testing/recording_device_handler.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstring>

// A host endpoint and a device endpoint joined by two in-memory framed pipes.
namespace vq::odr::protocol::pmx {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

client_odr_client_name client(const char* name)
{
    return client_odr_client_name(vq::symbol(name));
}

class loopback : public ::testing::Test {
protected:
    loopback()
    {
        auto registry = std::make_shared<msgpack_support::symbol_registry>();
        // Only these methods are in the registry and can travel by id; others, such as assets_add,
        // have to go by name.
        for (const char* name : {"heartbeat", "client_instance_mixer_set_track_data", "set_focus", "device_setting"}) {
            registry->add(vq::symbol(name));
        }
        // There is no listener here, so the host has to work without one and the tests read its
        // own state.
        endpoint = std::make_unique<host>(executor, nullptr,
                                          host_options{.agent_version = "agent 7", .registry = registry});
        endpoint->set_message_sender(std::make_unique<testing::framed_pipe>(testing::framed_pipe::direct_to(device_end)));
        // The host reads on its executor: a reply never arrives inside the
        // send that caused it.
        device_end.set_message_sender(std::make_unique<testing::framed_pipe>([this](testing::framed_pipe::message m) {
            // The job takes over the message, so the bytes outlive the device's send call and are
            // still there when on_message reads them.
            executor.post([this, m = std::move(m)] { endpoint->on_message(m.data(), m.size()); });
        }));
    }

    // The handshake reaches the device at once, but its reply waits as a job; device() has a value
    // only after run_pending().
    void connect()
    {
        endpoint->send_handshake();
        executor.run_pending();
    }

    testing::manual_host_executor executor;
    testing::recording_device_handler<pmx::device> device_end;
    // Declared last, so the host is destroyed before the device its pipe writes to.
    std::unique_ptr<host> endpoint;
};

TEST_F(loopback, the_device_replies_and_the_host_keeps_its_heartbeat)
{
    connect();
    ASSERT_TRUE(endpoint->device());
    EXPECT_EQ(endpoint->device()->protocol_version.to_string(), "2.4.0");
    EXPECT_EQ(endpoint->assets().free_space(), 1048576u);
    executor.advance(24500ms);
    EXPECT_EQ(device_end.heartbeats, 3);
}

TEST_F(loopback, assets_reach_the_device_only_under_their_own_checksum)
{
    connect();
    const std::vector<std::byte> picture(16, std::byte{7});
    const auto digest = stm32mp1::sha256(picture.data(), picture.size());
    host_models::asset_checksum checksum{};
    std::memcpy(checksum.data(), digest.data(), checksum.size());
    host_models::asset_checksum wrong = checksum;
    // A single flipped bit is enough for the checksum to be refused.
    wrong[0] ^= std::byte{1};

    EXPECT_FALSE(endpoint->assets().register_asset(picture, wrong));
    EXPECT_THAT(device_end.commands, IsEmpty());
    const auto handle = endpoint->assets().register_asset(picture, checksum);
    ASSERT_TRUE(handle);
    // The refused attempt used up no number: the first asset accepted is 0.
    EXPECT_THAT(device_end.commands, ElementsAre("assets_add 0"));

    // A host that names the bytes wrongly does not get them kept.
    vq::testing::log_capture log;
    const auto message = models::testing::array(
                             {2, "assets_add",
                              models::testing::array(
                                  {1, models::testing::bin(std::string(reinterpret_cast<const char*>(checksum.data()), 32)),
                                   models::testing::bin("other bytes")})})
                             .encoded();
    // Fed to the device directly, past the host's own check. The earlier command is not cleared,
    // so a list that still has one entry shows that nothing was added.
    device_end.on_message(reinterpret_cast<const std::byte*>(message.data()), message.size());
    EXPECT_THAT(device_end.commands, ElementsAre("assets_add 0"));
    EXPECT_TRUE(log.contains("warning: assets_add: asset 1 refused, its bytes do not match its checksum"));
}

TEST_F(loopback, a_model_change_goes_each_way)
{
    connect();
    // Receives handles to the models of the added instance, which lets the test change what the
    // host mirrors.
    host_model_observers::instance_models models;
    endpoint->add_instance(client("a"), {.name = "Synth", .version = "1", .type = instance_type::vst3}, models);
    endpoint->add_instance(client("b"), {.name = "Drums", .version = "1", .type = instance_type::vst3});
    endpoint->focus(client("b"));

    // The device moves the focus: the host mirrors that instance's models.
    device_end.send_set_focus(client("a"));
    executor.run_pending();
    // Drops what adding and focusing the instances sent, leaving just the mixer change to be seen.
    // It would not arrive if b, focused before, were still the mirrored instance.
    device_end.commands.clear();
    models.mixer->data().plugin_preset_name = "Warm";
    models.mixer->notify_model_changed();
    EXPECT_THAT(device_end.commands, ElementsAre("client_instance_mixer_set_track_data"));
    EXPECT_EQ(device_end.mixer, models.mixer->get_data());

    odr::pmx::settings::settings_model_data settings;
    settings.led_brightness = 0.25F;
    device_end.device_setting(settings);
    executor.run_pending();
    ASSERT_TRUE(endpoint->device_settings());
    // 0.25 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(endpoint->device_settings()->led_brightness, 0.25F);
}

TEST_F(loopback, a_requested_handshake_restores_the_instances_the_focus_and_every_model)
{
    connect();
    host_model_observers::instance_models b_models;
    endpoint->add_instance(client("a"), {.name = "Synth", .version = "1", .type = instance_type::vst3});
    endpoint->add_instance(client("b"), {.name = "Drums", .version = "1", .type = instance_type::vst3}, b_models);
    b_models.plugin_chain->data().plugins.resize(2);
    b_models.client_state->host_owned_state().current_track_name = "Drums";
    // Only b's client state is ever announced, which is why the restored sequence holds one client
    // state command and none for a.
    b_models.client_state->notify_host_owned_state_changed();
    endpoint->focus(client("b"));

    // A reply that nobody asked for restores nothing.
    device_end.commands.clear();
    endpoint->send_handshake();
    executor.run_pending();
    EXPECT_THAT(device_end.commands, IsEmpty());

    // Neither this nor the next change is announced by a notify call; the restore sends both
    // models all the same, next to unchanged ones.
    b_models.mixer->data().plugin_preset_name = "Changed meanwhile";
    b_models.fluxplay->engine_state().arpeggiator_engine.enabled = true;
    // The spdlog level is global, so it is saved here and put back right after the run. It has to
    // be lowered because the message looked for is logged at trace.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::trace);
    vq::testing::log_capture log;
    device_end.agent_heartbeat_request_handshake();
    // This one call covers a chain of jobs: the request makes the host send a handshake, the
    // device's reply is posted while that job runs, and handling the reply does the restoring.
    executor.run_pending();
    spdlog::set_level(level);

    EXPECT_TRUE(log.contains("trace: host: handshake_reply - restoring device state"));
    // The device lost everything: each instance's client state as far as it
    // was sent, the focused instance's models in full.
    EXPECT_THAT(device_end.commands,
                ElementsAre("client_instance_add a", "client_instance_add b",
                            "client_instance_set_host_owned_instance_client_state", "client_focus_acquire b",
                            "client_instance_fluxplay_set_data", "client_instance_plugin_chain_model_set",
                            "client_instance_mixer_set_track_data", "client_instance_browser_set_data_model",
                            "client_instance_browser_set_settings",
                            "client_instance_parameter_page_model_set_plugin_data",
                            "client_instance_parameter_page_model_set_host_owned_viewstate"));
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
