#include "app/application/renderer_application.hpp"
#include "app/standin/simulated_board.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "device/client_manager/instance_client.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/host/testing/channel_host.hpp"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>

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

    // What `read` gives of the renderer's models of the instance, read on
    // the Event thread where the instance clients live; nullopt while the
    // renderer does not know the instance.
    template <class Read>
    auto read_instance(const client_odr_client_name& client, Read read)
        -> std::optional<decltype(read(std::declval<const renderer::pmx::instance_models&>()))>
    {
        using value = decltype(read(std::declval<const renderer::pmx::instance_models&>()));
        std::promise<std::optional<value>> result;
        boost::asio::post(application->eventLoop(), [&] {
            const auto& clients = application->clientManager().instanceClients();
            const auto found = clients.find(client);
            result.set_value(found != clients.end() ? std::optional<value>(read(found->second->models())) : std::nullopt);
        });
        return result.get_future().get();
    }

    // The name of the first plug-in in the instance's chain.
    std::string first_plugin_of(const client_odr_client_name& client)
    {
        return read_instance(client, [](const renderer::pmx::instance_models& models) {
                   const auto& plugins = models.plugin_chain->data().plugins;
                   return plugins.empty() ? std::string() : plugins.front().name;
               }).value_or(std::string());
    }

    // Handshakes and announces the instance with `models`, with the focus.
    void connect_instance(const client_odr_client_name& client, const host_model_observers::instance_models& models)
    {
        endpoint().send_handshake();
        ASSERT_TRUE(pump_until([&] { return endpoint().device() && endpoint().device_settings(); }));
        endpoint().add_instance(client, {.name = "Synth", .version = "1", .type = instance_type::vst3}, models);
        endpoint().focus(client);
        ASSERT_TRUE(pump_until([&] { return read_instance(client, [](const auto&) { return true; }).has_value(); }));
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

// The host's mirror of an instance's client state and key glow: what its
// observers send reaches the renderer's models of the instance.
TEST_F(end_to_end, the_hosts_client_state_and_key_glow_reach_the_renderers_instance)
{
    host_model_observers::instance_models models;
    const client_odr_client_name synth(vq::symbol("synth"));
    connect_instance(synth, models);

    auto& state = models.client_state->host_owned_state();
    state.current_track_name = "Keys";
    state.tempo = 120.5F;
    state.transport_section_state.emplace().transport = odr::pmx::instance::transport_state::playing;
    models.client_state->notify_host_owned_state_changed();
    models.keyglow->data() = odr::pmx::keyglow::key_lights{{midi_support::midi_note_nr(60), led_value(46)}};
    models.keyglow->notify_model_changed();
    const auto mirrored = [&] {
        return read_instance(synth, [&](const renderer::pmx::instance_models& device) {
                   return device.state->host_owned_state() == state &&
                          device.keyglow->get_data() == models.keyglow->get_data();
               }).value_or(false);
    };
    EXPECT_TRUE(pump_until(mirrored));

    // The device takes the key lights back.
    models.keyglow->data() = odr::pmx::keyglow::device_owned_keyglow{};
    models.keyglow->notify_model_changed();
    EXPECT_TRUE(pump_until(mirrored));
}

// A track's meters go to the renderer only when they differ from what was
// sent last for that track: a burst of unchanged meters sends nothing.
TEST_F(end_to_end, a_burst_of_unchanged_meters_sends_nothing_and_a_changed_meter_reaches_the_renderer)
{
    host_model_observers::instance_models models;
    const client_odr_client_name synth(vq::symbol("synth"));
    connect_instance(synth, models);

    models.mixer->data().track_infos.resize(2);
    models.mixer->data().track_infos[0].name = "Drums";
    models.mixer->data().track_infos[0].meter = {0.5F, 0.25F};
    models.mixer->data().track_infos[1].name = "Bass";
    models.mixer->notify_model_changed();
    // The renderer's meter of the track, nullopt while it has no such track.
    const auto meter_of = [&](std::size_t track) {
        return read_instance(synth, [&](const renderer::pmx::instance_models& device) {
                   const auto& tracks = device.mixer->get_data().track_infos;
                   return tracks.size() > track ? std::optional(tracks[track].meter) : std::nullopt;
               }).value_or(std::nullopt);
    };
    const auto& tracks = models.mixer->data().track_infos;
    ASSERT_TRUE(pump_until([&] { return meter_of(0) == tracks[0].meter; }));

    const std::size_t before = link->sent();
    for (int repeat = 0; repeat < 50; ++repeat) {
        models.mixer->notify_meters_changed();
        models.mixer->notify_track_property_changed(0, models::track_info_property::meter);
    }
    EXPECT_EQ(link->sent(), before);

    models.mixer->data().track_infos[1].meter = {0.75F, 0.5F};
    models.mixer->notify_meters_changed();
    models.mixer->notify_meters_changed();
    EXPECT_EQ(link->sent(), before + 1);
    EXPECT_TRUE(pump_until([&] { return meter_of(1) == tracks[1].meter; }));
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
