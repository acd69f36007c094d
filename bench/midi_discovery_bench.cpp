// The on-device MIDI engine answering a host's discovery, with a sender that
// drops what it is given: ns per call of Endpoint Discovery (every reply),
// Function Block Discovery (all four blocks) and Get Property Data
// "ResourceList". property_texts: the main function's device information and
// channel list built once each, "allocations" per text (goal 0).
// note_pass_through: a note on and off through the engine with the
// responders in place, "allocations" per note (goal 0);
// note_pass_through_beside_direct_path: the same beside the direct path in
// one run (goal at most 1.1 times its time).

#include "allocation_counter.hpp"
#include "smoke_run.hpp"
#include "base/midi/midi_ci.hpp"
#include "engines/embedded/embedded_midi_engine.hpp"
#include "engines/embedded/fluxplay_midi_engine.hpp"
#include "engines/mediator/embedded_midi_engine_controller.hpp"
#include "engines/mediator/midi_active_note_observer.hpp"
#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include <benchmark/benchmark.h>
#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using namespace vq::odr::renderer;

class dropping_sender final : public vq::midi_support::abstract_midi_sender {
public:
    void send_universal_packet(const midi::universal_packet& packet) override { benchmark::DoNotOptimize(packet); }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        benchmark::DoNotOptimize(packets.data());
    }
    void send_sysex7(std::uint8_t, midi::sysex7&& message) override { benchmark::DoNotOptimize(message.data.data()); }
    void send_sysex7(std::uint8_t, const midi::sysex7& message) override
    {
        benchmark::DoNotOptimize(message.data.data());
    }
};

class board_provider final : public abstract_midi_function_data_provider {
public:
    std::string_view manufacturer() const override { return "Varquist"; }
    std::string_view family() const override { return "Tamsor K MK3"; }
    std::string_view model() const override { return "Tamsor K61"; }
    std::string_view version() const override { return "6.6.6 dev"; }
    std::string_view serial_number() const override { return "1A2B3C4D"; }
    midi_device_identity device_identity() const override { return {0x00201A, 0x2110, 61, 0x0060606}; }
};

struct engine_setup {
    boost::asio::io_context midi;
    boost::asio::io_context events;
    embedded_midi_engine engine{midi, events, std::make_shared<dropping_sender>(),
                                std::make_shared<board_provider>()};
};

void endpoint_discovery(benchmark::State& state)
{
    engine_setup setup;
    const midi::universal_packet request{{0xF0000101, 0x1F, 0, 0}};
    for (auto _ : state) {
        setup.engine.handle_universal_packet(request);
    }
}
BENCHMARK(endpoint_discovery);

void function_block_discovery(benchmark::State& state)
{
    engine_setup setup;
    const midi::universal_packet request{{0xF010FF03, 0, 0, 0}};
    for (auto _ : state) {
        setup.engine.handle_universal_packet(request);
    }
}
BENCHMARK(function_block_discovery);

void get_property_resource_list(benchmark::State& state)
{
    engine_setup setup;
    constexpr std::string_view header = R"({"resource":"ResourceList"})";
    const midi::sysex7 request = vq::midi_support::make_property_exchange_message(
        0x34, 0x0123456, 0x0FFFFFFF, {reinterpret_cast<const std::uint8_t*>(header.data()), header.size()}, 1, 1, {},
        1, 0x7F);
    for (auto _ : state) {
        setup.engine.handle_sysex7(0, request);
    }
}
BENCHMARK(get_property_resource_list);

void property_texts(benchmark::State& state)
{
    engine_setup setup;
    main_midi_function& function = setup.engine.main_function();
    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        benchmark::DoNotOptimize(function.device_info().data());
        benchmark::DoNotOptimize(function.channel_list().data());
    }
    const auto texts = static_cast<double>(state.iterations()) * 2;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - before) / texts);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(property_texts);

void note_pass_through(benchmark::State& state)
{
    engine_setup setup;
    const midi::universal_packet on{{0x20903C64, 0, 0, 0}};
    const midi::universal_packet off{{0x20803C00, 0, 0, 0}};
    for (int warm_up = 0; warm_up < 16; ++warm_up) {
        setup.engine.handle_universal_packet(on);
        setup.engine.handle_universal_packet(off);
    }
    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        setup.engine.handle_universal_packet(on);
        setup.engine.handle_universal_packet(off);
    }
    const auto notes = static_cast<double>(state.iterations()) * 2;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - before) / notes);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(note_pass_through);

// The same note pair through the engine with its responders and, taking turns
// a chunk at a time, through the direct path below it that the engine hands a
// note to (the Fluxplay engine switched off, then the tracking sender's
// table): "ns_per_note/engine" and "ns_per_note/direct" are the medians of
// the chunks, "engine/direct" their ratio (goal at most 1.1).
void note_pass_through_beside_direct_path(benchmark::State& state)
{
    engine_setup setup;
    const auto tracking = std::make_shared<midi_note_on_state_tracking_sender>(std::make_shared<dropping_sender>());
    // The key glow's observer, as the engine's own tracking sender has it:
    // each table wakes the Event thread.
    const embedded_midi_engine_controller controller;
    tracking->set_observer(std::make_shared<midi_active_note_observer>(setup.events, controller));
    fluxplay_midi_engine direct(setup.midi, tracking);
    direct.apply_midi_configuration(vq::odr::models::midi_configuration_data{});
    const midi::universal_packet on{{0x20903C64, 0, 0, 0}};
    const midi::universal_packet off{{0x20803C00, 0, 0, 0}};
    const auto through_engine = [&] {
        setup.engine.handle_universal_packet(on);
        setup.engine.handle_universal_packet(off);
    };
    const auto through_direct_path = [&] {
        for (const auto& packet : {on, off}) {
            direct.handle_input(packet);
            if (!direct.is_active()) {
                tracking->track(packet);
            }
        }
    };
    constexpr int chunk = 10000;
    const auto time_chunk = [&](const auto& play) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < chunk; ++i) {
            play();
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / (2 * chunk);
    };
    time_chunk(through_engine);
    time_chunk(through_direct_path);
    std::vector<double> engine;
    std::vector<double> direct_path;
    for (auto _ : state) {
        engine.push_back(time_chunk(through_engine));
        direct_path.push_back(time_chunk(through_direct_path));
    }
    const auto median = [](std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    state.counters["ns_per_note/engine"] = median(engine);
    state.counters["ns_per_note/direct"] = median(direct_path);
    state.counters["engine/direct"] = state.counters["ns_per_note/engine"] / state.counters["ns_per_note/direct"];
}
BENCHMARK(note_pass_through_beside_direct_path)->Iterations(vq::bench::full_or_smoke(200, 2));

}  // namespace
BENCHMARK_MAIN();
