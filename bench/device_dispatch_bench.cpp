// The device endpoint's handling of the agent's messages once a handshake has
// listed every method: each of the 42 host-to-device methods arrives as a
// notification by its method id and is unpacked, classified, dispatched by id
// and converted into the arguments of its operation (whose logging defaults
// are silenced, so that only the protocol's own work is measured).
//
// Counters, after a warm-up pass over all 42: "messages" per second and
// "allocations" per message (the C heap and operator new). Names and small
// records are read into symbols and in-place storage; what still allocates
// are the records' own strings and lists.
//
// Then the renderer's command handler with the instance commands: messages
// per second and allocations per message in the handler (a meter update
// copies its pairs once and makes one job), and the latency from the meter
// frame to its job's run on an Event thread.

#include "allocation_counter.hpp"
#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "device/agent/agent_command_handler.hpp"
#include "device/client_manager/instance_client.hpp"
#include "device/client_manager/testing/instance_client_parts.hpp"
#include "protocol/device/device.hpp"

#include <benchmark/benchmark.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <msgpack.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using nil = msgpack::type::nil_t;
using record = std::map<std::string, int>;
using message = std::vector<std::byte>;

// The methods in registration order, each with parameters it accepts.
std::vector<std::pair<std::string_view, msgpack::sbuffer>> method_parameters()
{
    std::vector<std::pair<std::string_view, msgpack::sbuffer>> methods;
    const auto add = [&](std::string_view name, const auto& parameters) {
        msgpack::sbuffer packed;
        msgpack::pack(packed, parameters);
        methods.emplace_back(name, std::move(packed));
    };
    const std::string synth = "Synth";
    const std::string checksum(32, 'c');
    const record empty;
    add("handshake", std::make_tuple(std::map<std::string, msgpack::type::variant>{
                         {"host_protocol_version", std::string("2.4.0")},
                         {"symbol_registry", std::vector<msgpack::type::variant>{}},
                         {"agent_version", std::string("agent")},
                         {"utc_clock", std::string("2025-03-01T14:05:09+0000")},
                         {"disable_heartbeat_validation", true}}));
    add("goodbye", std::make_tuple());
    add("heartbeat", std::make_tuple());
    add("global_notification", std::make_tuple(empty));
    add("client_notification", std::make_tuple(synth, empty));
    add("assets_add", std::make_tuple(7, msgpack::type::raw_ref(checksum.data(), 32), msgpack::type::raw_ref("", 0)));
    add("assets_remove", std::make_tuple(7));
    add("assets_reset", std::make_tuple());
    add("settings_set", std::make_tuple(std::map<std::string, bool>{{"keyglow_enabled", false}}));
    add("settings_get", std::make_tuple());
    add("system_command", std::make_tuple(std::string("self_test")));
    add("client_focus_acquire", std::make_tuple(synth));
    add("client_focus_release", std::make_tuple(synth));
    add("client_instance_add", std::make_tuple(synth, empty));
    add("client_instance_remove", std::make_tuple(synth));
    add("client_page_set", std::make_tuple(synth, std::string("mixer")));
    add("client_instance_set_host_owned_instance_client_state", std::make_tuple(synth, empty));
    add("client_instance_keyglow_set", std::make_tuple(synth, std::map<std::string, nil>{{"keybed", nil()}}));
    add("client_instance_mixer_set_track_data", std::make_tuple(synth, empty));
    add("client_instance_mixer_set_meters", std::make_tuple(synth, std::vector<std::vector<float>>{{0.5F, 0.25F}}));
    add("client_instance_mixer_update_property", std::make_tuple(synth, std::string("focused_track"), 2));
    add("client_instance_mixer_update_track_property", std::make_tuple(synth, 1, std::string("volume"), 0.5F));
    add("client_instance_parameter_page_model_set", std::make_tuple(synth, empty));
    add("client_instance_parameter_page_model_set_plugin_data", std::make_tuple(synth, empty));
    add("client_instance_parameter_page_model_set_device_owned_viewstate", std::make_tuple(synth, empty));
    add("client_instance_parameter_page_model_set_host_owned_viewstate", std::make_tuple(synth, empty));
    add("client_instance_parameter_page_model_update_property", std::make_tuple(synth, std::string("name"), synth));
    add("client_instance_parameter_page_model_update_parameter_value",
        std::make_tuple(synth, 300, std::map<std::string, record>{{"toggle_parameter", {}}}));
    add("client_instance_browser_set_data_model", std::make_tuple(synth, empty));
    add("client_instance_browser_set_filters", std::make_tuple(synth, empty));
    add("client_instance_browser_set_filter", std::make_tuple(synth, std::string("favorites"), true));
    add("client_instance_browser_set_sounds", std::make_tuple(synth, empty));
    add("client_instance_browser_set_filter_selection", std::make_tuple(synth, std::string("brands"), 1));
    add("client_instance_browser_set_settings", std::make_tuple(synth, empty));
    add("client_instance_browser_set_sound_item", std::make_tuple(synth, 4, empty));
    add("client_instance_browser_set_sound_selection", std::make_tuple(synth, nil()));
    add("client_instance_plugin_chain_model_set", std::make_tuple(synth, empty));
    add("client_instance_plugin_chain_model_set_current_index", std::make_tuple(synth, 2));
    add("client_instance_fluxplay_set_data", std::make_tuple(synth, empty));
    add("client_instance_fluxplay_set_device_owned_viewstate", std::make_tuple(synth, empty));
    add("accessibility_set_status", std::make_tuple(std::map<std::string, bool>{{"connected", true}}));
    add("midi_template_transfer_response", std::make_tuple(empty));
    return methods;
}

// The renderer replaces the endpoint's own handshake and goodbye, which
// refill and empty the registry; here they do nothing.
class bench_device final : public vq::odr::protocol::pmx::device {
public:
    void handshake(vq::odr::protocol::pmx::handshake) override {}
    void goodbye() override {}
};

// The device with every method and the client name registered, and each
// method's notification [2, id, params].
struct dispatch_fixture {
    dispatch_fixture()
    {
        std::vector<std::string_view> names;
        for (const auto& [name, parameters] : method_parameters()) {
            names.push_back(name);
        }
        names.push_back("Synth");
        endpoint.register_handshake_symbols(names);
        std::uint16_t id = 0;
        for (const auto& [name, parameters] : method_parameters()) {
            msgpack::sbuffer packed;
            msgpack::packer packer(packed);
            packer.pack_array(3);
            packer.pack(2);
            packer.pack(id++);
            packed.write(parameters.data(), parameters.size());
            const auto* first = reinterpret_cast<const std::byte*>(packed.data());
            messages.emplace_back(first, first + packed.size());
        }
    }

    void dispatch_all()
    {
        for (const message& m : messages) {
            endpoint.on_message(m.data(), m.size());
        }
    }

    bench_device endpoint;
    std::vector<message> messages;
};

void BM_DispatchByMethodId(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::off);
    dispatch_fixture fixture;
    fixture.dispatch_all();  // warm-up: symbols, tables and buffers
    std::uint64_t allocations = 0;
    std::size_t messages = 0;
    for (auto _ : state) {
        const std::uint64_t before = vq::bench::allocation_count();
        fixture.dispatch_all();
        allocations += vq::bench::allocation_count() - before;
        messages += fixture.messages.size();
    }
    state.counters["messages"] = benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kIsRate);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(messages));
}
BENCHMARK(BM_DispatchByMethodId);

// The renderer's command handler with the instance commands the agent sends
// most: meters of 16 tracks at the host's 30 Hz and parameter value updates.
// Each becomes a job for the instance client, which the mediator queues for
// the Event thread.
class job_queue_mediator final : public vq::odr::renderer::testing::null_parser_renderer_mediator {
public:
    void updateInstanceClient(vq::odr::client_odr_client_name, instance_client_job job) override
    {
        if (post) {
            post(std::move(job));
        } else {
            jobs.push_back(std::move(job));
        }
    }

    std::vector<instance_client_job> jobs;
    std::function<void(instance_client_job)> post;
};

std::vector<message> instance_messages(vq::odr::renderer::AgentCommandHandler& handler)
{
    handler.register_handshake_symbols(std::vector<std::string_view>{
        "client_instance_mixer_set_meters", "client_instance_parameter_page_model_update_parameter_value", "Synth"});
    std::vector<message> messages;
    const auto add = [&](std::uint16_t id, const auto& parameters) {
        msgpack::sbuffer packed;
        msgpack::packer packer(packed);
        packer.pack_array(3);
        packer.pack(2);
        packer.pack(id);
        packer.pack(parameters);
        const auto* first = reinterpret_cast<const std::byte*>(packed.data());
        messages.emplace_back(first, first + packed.size());
    };
    add(0, std::make_tuple(std::string("Synth"), std::vector<std::vector<float>>(16, {0.5F, 0.25F})));
    add(1, std::make_tuple(std::string("Synth"), 300,
                           std::map<std::string, std::map<std::string, double>>{{"continuous_parameter", {{"value", 0.5}}}}));
    return messages;
}

// The allocations of one message in the protocol's endpoint alone, whose
// operations do nothing with their arguments.
double endpoint_allocations(const message& sent)
{
    bench_device endpoint;
    endpoint.register_handshake_symbols(std::vector<std::string_view>{
        "client_instance_mixer_set_meters", "client_instance_parameter_page_model_update_parameter_value", "Synth"});
    endpoint.on_message(sent.data(), sent.size());
    const std::uint64_t before = vq::bench::allocation_count();
    for (int i = 0; i < 64; ++i) {
        endpoint.on_message(sent.data(), sent.size());
    }
    return static_cast<double>(vq::bench::allocation_count() - before) / 64;
}

// "messages" per second and "allocations" per message through the endpoint
// and the handler, and "handler_allocations", the handler's share (the
// queued jobs are dropped outside the count).
void BM_InstanceCommandsInTheHandler(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::off);
    boost::asio::io_context loop;
    auto mediator = std::make_shared<job_queue_mediator>();
    vq::odr::renderer::AgentCommandHandler handler(loop, mediator);
    const std::vector<message> messages = instance_messages(handler);
    const message& sent = messages[static_cast<std::size_t>(state.range(0))];
    const double endpointShare = endpoint_allocations(sent);
    mediator->jobs.reserve(1024);
    std::uint64_t allocations = 0;
    std::size_t count = 0;
    for (auto _ : state) {
        const std::uint64_t before = vq::bench::allocation_count();
        for (int i = 0; i < 64; ++i) {
            handler.on_message(sent.data(), sent.size());
        }
        allocations += vq::bench::allocation_count() - before;
        count += 64;
        state.PauseTiming();
        mediator->jobs.clear();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "meters of 16 tracks" : "parameter value");
    state.counters["messages"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
    const double perMessage = static_cast<double>(allocations) / static_cast<double>(count);
    state.counters["allocations"] = benchmark::Counter(perMessage);
    state.counters["handler_allocations"] = benchmark::Counter(perMessage - endpointShare);
}
BENCHMARK(BM_InstanceCommandsInTheHandler)->Arg(0)->Arg(1);

// From the meter frame entering the handler to its job running on an Event
// thread with an instance client: "latency_us" per message.
void BM_MeterLatencyToTheEventThread(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::off);
    boost::asio::io_context intercore;
    boost::asio::io_context events;
    auto work = boost::asio::make_work_guard(events);
    std::thread eventThread([&] { events.run(); });
    auto mediator = std::make_shared<job_queue_mediator>();
    vq::odr::renderer::testing::instance_client_parts parts;
    const auto client = parts.make("Synth");
    vq::odr::renderer::pmx::instance_client& instance = *client;
    vq::odr::models::mixer_model_track_data tracks;
    tracks.track_infos.resize(16);
    instance.set_mixer_data(tracks);
    std::atomic<bool> ran = false;
    mediator->post = [&](vq::odr::renderer::AbstractParserRendererMediator::instance_client_job job) {
        boost::asio::post(events, [&, job = std::move(job)] {
            job(instance);
            ran.store(true, std::memory_order_release);
        });
    };
    vq::odr::renderer::AgentCommandHandler handler(intercore, mediator);
    const message meters = instance_messages(handler)[0];
    std::chrono::nanoseconds total{};
    std::size_t count = 0;
    for (auto _ : state) {
        ran.store(false, std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        handler.on_message(meters.data(), meters.size());
        while (!ran.load(std::memory_order_acquire)) {
        }
        total += std::chrono::steady_clock::now() - start;
        ++count;
    }
    work.reset();
    eventThread.join();
    state.counters["latency_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(count));
}
BENCHMARK(BM_MeterLatencyToTheEventThread)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
