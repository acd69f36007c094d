// The device application's road of a control event at log level info: a
// device event converted by PMX_MK3 and handed by the focus switcher to every
// registered client (9 as at start, 40 with plug-in instances), in bursts of
// encoder turns as the endless encoders send them. The second run puts the
// global state client in front as the filter, with 9 on-device clients and
// 30 instance clients registered after the focus observer.
//
// Counters: "p50_ns" and "p99_ns" per event (each event timed on its own),
// and "allocations" per event once warmed up (goal 0).

#include "allocation_counter.hpp"
#include "smoke_run.hpp"
#include "counting_report_sender.hpp"
#include "app/core/event_thread.hpp"
#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "device/client_manager/on_device_focus_observer.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/global_state/global_pmx_state_client.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "device/client_manager/testing/recording_firmware_controller.hpp"
#include "device/pmx_mk3/fluxplay_engine_adaptor.hpp"
#include "device/pmx_mk3/global_play_assist_adaptor.hpp"
#include "device/pmx_mk3/pmx_mk3.hpp"
#include "device/pmx_mk3/testing/recording_parts.hpp"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using VQ::Kestrel2::DeviceEvent;
using namespace vq::odr::renderer;

// Both methods drop the job without calling it, so no display model exists here and display work
// adds nothing to the measured time. Code that relies on such a job having run gets no result from
// this controller.
class no_display final : public AbstractDeviceDisplayController {
public:
    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)>) override {}
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>&) override {}
};

// A client that looks at every action as a client does: its kind, and the
// encoder's delta when it is focused.
class counting_client final : public device_client {
public:
    explicit counting_client(const std::string& name) : device_client(vq::odr::client_odr_client_name(vq::symbol(name))) {}

    // Only turns that arrive with `focused` set change `sum`; the other clients just look at the
    // kind of action.
    void handle_client_action(const client_action& action, bool focused) override
    {
        if (focused) {
            if (const auto* turn = std::get_if<client_actions::erp_event>(&action)) {
                sum += turn->delta;
            }
        }
        // Keeps the read of the action's kind from being optimized away for clients that do
        // nothing else with it.
        benchmark::DoNotOptimize(action.index());
    }
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override {}
    void focus_released() override {}

    // Stays near zero however long the run, since the positive and negative deltas of a burst
    // cancel out.
    float sum = 0.0F;
};

// Owns the whole road, from the device through the switcher to the clients. The member
// initializers run before either constructor's body, so the device and the switcher already exist
// there. `global_state` is set by the two-argument constructor only.
struct device_road {
    // Needs a count of at least 1, because the first client, client_0, is given the focus.
    explicit device_road(std::int64_t client_count)
    {
        add_clients("client_", client_count);
        switcher.set_device_communicator(device);
        switcher.focus_device_client(clients.front(), std::nullopt, false);
    }

    // The global state client as the filter; the instances count as such.
    device_road(std::int64_t on_device_count, std::int64_t instance_count)
    {
        auto& factory = device->delegate_factory();
        auto model = factory.global_state();
        // The play assist model passed here rests on an engine model of its own, not on the
        // `engines` member that the device's adaptors share.
        global_state = std::make_shared<pmx::global_state_client>(
            factory, switcher, pmx::global_state_client::clients{},
            std::make_shared<vq::odr::models::global_play_assist_model>(
                std::make_shared<vq::odr::models::fluxplay_engine_model>()),
            nullptr, factory.device_plugin_chain_model());
        model->add_observer(global_state);
        add_clients("client_", on_device_count);
        switcher.set_device_communicator(device);
        switcher.set_action_filter(global_state);
        switcher.set_focus_observer(
            std::make_shared<OnDeviceFocusObserver>(std::make_shared<testing::null_parser_renderer_mediator>(), model));
        add_clients("instance_", instance_count);
        // The last client registered gets the focus: with 9 and 30 that is instance_29, at index
        // 38 of `clients`.
        switcher.focus_device_client(clients.back(), std::nullopt, false);
    }

    // Undoes the add_observer() of the two-argument constructor. The body runs before any member
    // is destroyed, so the device and its model can still be reached.
    ~device_road()
    {
        if (global_state) {
            device->delegate_factory().global_state()->remove_observer(global_state);
        }
    }

    // Numbers restart at 0 on each call, so each call needs a prefix of its own to keep the names
    // apart. `clients` keeps the order of registration, which the constructors rely on for front()
    // and back().
    void add_clients(const std::string& prefix, std::int64_t count)
    {
        for (std::int64_t i = 0; i < count; ++i) {
            auto client = std::make_shared<counting_client>(prefix + std::to_string(i));
            switcher.register_device_client(client);
            clients.push_back(std::move(client));
        }
    }

    // Must stay declared above `device`, whose initializer hands this pointer to both adaptors.
    std::shared_ptr<vq::odr::models::fluxplay_engine_model> engines =
        std::make_shared<vq::odr::models::fluxplay_engine_model>();
    std::shared_ptr<pmx_mk3::PMX_MK3> device = std::make_shared<pmx_mk3::PMX_MK3>(
        std::make_shared<no_display>(),
        std::make_shared<vq::stm32mp1::pmx_mk3::led_interface>(std::make_shared<vq::bench::counting_report_sender>(), false, 61),
        std::make_shared<testing::null_parser_renderer_mediator>(),
        std::make_shared<vq::odr::pmx::settings::settings_model>(
            vq::odr::pmx::settings::make_default_settings_model_data()),
        std::make_shared<pmx_mk3::fluxplay_engine_adaptor>(engines),
        std::make_shared<pmx_mk3::global_play_assist_adaptor>(
            std::make_shared<vq::odr::models::global_play_assist_model>(engines)),
        std::make_shared<accessibility_hub>([](const vq::odr::protocol::accessibility_event&) {}), nullptr,
        pmx_mk3::PMX_MK3::parts{.keyglowEngine = nullptr,
                                .displayObservers = {},
                                .accessibleDisplay = std::make_shared<pmx_mk3::testing::recording_accessible_display>(),
                                .firmwareController = std::make_shared<testing::recording_firmware_controller>()});
    std::vector<std::shared_ptr<counting_client>> clients;
    // Declared after `clients` and `device`, so it is destroyed before them.
    focus_switcher switcher;
    std::shared_ptr<pmx::global_state_client> global_state;
};

// Turns of the eight encoders, back and forth.
std::vector<DeviceEvent> erp_burst()
{
    std::vector<DeviceEvent> burst;
    for (std::uint32_t i = 0; i < 64; ++i) {
        // i = 0 turns encoder 0 by +0.001, i = 1 turns encoder 1 by -0.001, and i = 8 is encoder 0
        // again, by +0.001. Each encoder gets 8 of the 64 events.
        burst.push_back(DeviceEvent::scalar(DeviceEvent::ERP, i % 8, (i % 2 == 0 ? 1.0F : -1.0F) / 1000.0F));
    }
    return burst;
}

// Expects a road with at least one client and a benchmark with a fixed number of iterations of at
// least 1, as the latency buffer is sized from it and the percentiles need a sample.
void run_erp_bursts(benchmark::State& state, device_road& road)
{
    const std::vector<DeviceEvent> burst = erp_burst();
    // 100 bursts, 6,400 events, run uncounted so that buffers and caches filled on first use do
    // not show up as allocations per event.
    for (int warm_up = 0; warm_up < 100; ++warm_up) {
        for (const DeviceEvent& event : burst) {
            road.device->handleDeviceEvent(event);
        }
    }

    // Sized in full before the allocation count is read, so that storing a latency never allocates
    // inside the measured loop. 5,000 iterations of 64 events make 320,000 entries.
    std::vector<std::int64_t> latencies(static_cast<std::size_t>(state.max_iterations) * burst.size());
    std::size_t next = 0;
    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        for (const DeviceEvent& event : burst) {
            const auto start = std::chrono::steady_clock::now();
            road.device->handleDeviceEvent(event);
            // The ticks are stored as they come and reported as nanoseconds, which holds where
            // steady_clock counts in nanoseconds. Each value also includes the cost of reading the
            // clock.
            latencies[next++] = (std::chrono::steady_clock::now() - start).count();
        }
    }
    // Read before the sorting and the counters below, whose own allocations would otherwise be
    // charged to the events.
    const std::uint64_t allocations = vq::bench::allocation_count() - before;

    latencies.resize(next);
    std::sort(latencies.begin(), latencies.end());
    // Takes the sample at the rank rounded down, without interpolation: of 320,000 samples p50 is
    // index 159,999 and p99 index 316,799. With no samples, `next - 1` would wrap around.
    const auto percentile = [&](double fraction) {
        return static_cast<double>(latencies[static_cast<std::size_t>(fraction * static_cast<double>(next - 1))]);
    };
    state.counters["p50_ns"] = benchmark::Counter(percentile(0.50));
    state.counters["p99_ns"] = benchmark::Counter(percentile(0.99));
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(next));
    state.counters["c_heap_counted"] = benchmark::Counter(vq::bench::counts_c_heap() ? 1 : 0);
    // An item is one event, not one burst, so the reported rate is events per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(next));
    benchmark::DoNotOptimize(road.clients.back()->sum);
}

void erp_events_to_clients(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::info);
    device_road road(state.range(0));
    run_erp_bursts(state, road);
}
// The iteration count is fixed because run_erp_bursts() allocates one slot per event up front.
// Each argument gets a newly built road.
BENCHMARK(erp_events_to_clients)->Arg(9)->Arg(40)->Iterations(vq::bench::full_or_smoke(5000, 50));

void erp_events_through_global_state(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::info);
    // Set before the road is built, so that the registrations in its constructor run under the
    // flag as well as the events.
    this_thread_is_event = true;  // the benchmark stands in for the Event thread
    device_road road(9, state.range(0));
    run_erp_bursts(state, road);
}
// The argument counts the instance clients only; with the 9 on-device ones, 39 clients are
// registered.
BENCHMARK(erp_events_through_global_state)->Arg(30)->Iterations(vq::bench::full_or_smoke(5000, 50));

}  // namespace

BENCHMARK_MAIN();
