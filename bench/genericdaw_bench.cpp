// A DAW's stream on the DAW group through the parser, the DAW state converter
// and the mixer bridge: eight volume control changes and a meter message per
// 30 Hz frame, and a 64-entry plug-in chain in ten chunks. Per message: the
// time, the allocations after a warm-up pass (goal 0 for a control change)
// and the mixer model's notifications (goal exactly 1).
// Counter "held_bytes" of the plug-in chains: the heap that the converter and
// the device's chain model hold for the chain, for the 64-entry chain and
// for one of 124,001 single-letter entries in 125 chunks (248 KB, the most
// that the reassembly takes); goal: the wide chain within a small multiple
// of the kept entries (1,024) of the 64-entry chain's per entry.
// object_children_chain and object_members_chain: one item of 80,000 empty
// objects in its children's array (240 KB) and one of 23,000 members named
// by hexadecimal numbers, "5a3f":{} (226 KB), each in 125 chunks; goal: linear, within a few times the
// wide chain's time.

#include "allocation_counter.hpp"
#include "heap_in_use.hpp"
#include "dawcontrol/generic_daw/daw_mixer_bridge.hpp"
#include "dawcontrol/generic_daw/daw_messages.hpp"
#include "dawcontrol/generic_daw/daw_state_converter.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vq::generic_daw;
namespace models = vq::odr::models;

class counting_observer final : public models::mixer_viewmodel::observer {
public:
    void model_changed(const models::mixer_viewmodel&) override { ++notifications; }
    void meters_changed(const models::mixer_viewmodel&) override { ++notifications; }
    void track_property_changed(const models::mixer_viewmodel&, std::int32_t, models::track_info_property) override
    {
        ++notifications;
    }
    std::uint64_t notifications = 0;
};

struct daw_path {
    daw_path()
    {
        mixer->set_observer(observer);
        bridge.reset_mixer_tracks();
        take(parse_daw_control_change({{0x21BF0104u, 0, 0, 0}}));
    }
    void take(const std::optional<daw_message>& message)
    {
        if (message) {
            converter->handle_daw_message(*message);
            bridge.apply_daw_message(*message);
        }
    }

    std::shared_ptr<DawStateConverter> converter = std::make_shared<DawStateConverter>(nullptr, nullptr, 0);
    std::shared_ptr<models::mixer_viewmodel> mixer = std::make_shared<models::mixer_viewmodel>();
    std::shared_ptr<models::device_plugin_chain_model> chain = std::make_shared<models::device_plugin_chain_model>();
    std::shared_ptr<counting_observer> observer = std::make_shared<counting_observer>();
    daw_mixer_bridge bridge{mixer, converter, chain};
};

void report(benchmark::State& state, std::uint64_t allocations_before, std::uint64_t notifications,
            std::uint64_t messages)
{
    const auto count = static_cast<double>(messages);
    state.counters["allocations/msg"] =
        benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - allocations_before) / count);
    state.counters["notifications/msg"] = benchmark::Counter(static_cast<double>(notifications) / count);
    state.counters["us/msg"] = benchmark::Counter(count * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void volume_control_changes(benchmark::State& state)
{
    daw_path path;
    std::uint8_t value = 0;
    const auto frame = [&] {
        for (std::uint32_t track = 0; track < 8; ++track) {
            path.take(parse_daw_control_change({{0x21BF5000u | track << 8 | (value++ & 0x7Fu), 0, 0, 0}}));
        }
    };
    frame();
    path.observer->notifications = 0;
    const auto before = vq::bench::allocation_count();
    for (auto _ : state) {
        frame();
    }
    report(state, before, path.observer->notifications, state.iterations() * 8);
}
BENCHMARK(volume_control_changes);

void meter_messages(benchmark::State& state)
{
    daw_path path;
    std::vector<std::uint8_t> data{0, 0, 'D', 'C', 1, 0, 0x49, 2, 0};
    for (int k = 0; k < 16; ++k) {
        data.push_back(static_cast<std::uint8_t>(k * 7));
    }
    const midi::sysex7 message{maker_manufacturer_id(), data};
    path.take(parse_daw_sysex(message));
    path.observer->notifications = 0;
    const auto before = vq::bench::allocation_count();
    for (auto _ : state) {
        path.take(parse_daw_sysex(message));
    }
    report(state, before, path.observer->notifications, state.iterations());
}
BENCHMARK(meter_messages);

// The chain text in `count` chunks.
std::vector<midi::sysex7> chain_chunks(const std::string& text, std::uint8_t count)
{
    std::vector<midi::sysex7> chunks;
    const std::size_t size = (text.size() + count - 1) / count;
    for (std::uint8_t chunk = 0; chunk < count; ++chunk) {
        std::vector<std::uint8_t> data{0, 0, 'D', 'C', 1, 0, 0x71, count, chunk};
        const std::size_t start = std::min(text.size(), chunk * size);
        const std::size_t end = std::min(text.size(), start + size);
        data.insert(data.end(), text.begin() + static_cast<std::ptrdiff_t>(start),
                    text.begin() + static_cast<std::ptrdiff_t>(end));
        chunks.push_back({maker_manufacturer_id(), data});
    }
    return chunks;
}

void take_chain(benchmark::State& state, const std::vector<midi::sysex7>& chunks, std::uint32_t entries)
{
    std::size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t empty = vq::bench::heap_in_use();
        std::optional<daw_path> path(std::in_place);
        state.ResumeTiming();
        for (const auto& chunk : chunks) {
            path->take(parse_daw_sysex(chunk));
        }
        state.PauseTiming();
        held = vq::bench::heap_in_use() - empty;
        if (path->chain->get_data().entry_count != entries) {
            state.SkipWithError("the chain was not joined");
        }
        path.reset();
        state.ResumeTiming();
    }
    state.counters["held_bytes"] = static_cast<double>(held);
    state.counters["us/chain"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void chunked_plugin_chain(benchmark::State& state)
{
    std::string text;
    for (int k = 0; k < 64; ++k) {
        text += "{\"n\":\"Plug-in " + std::to_string(k) + "\"}";
        text.push_back('\0');
    }
    take_chain(state, chain_chunks(text, 10), 64);
}
BENCHMARK(chunked_plugin_chain);

void wide_plugin_chain(benchmark::State& state)
{
    std::string text;
    for (int k = 0; k < 124'001; ++k) {
        text += "a";
        text.push_back('\0');
    }
    // Its line on the dropped entries, once a chain, is not shown.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    take_chain(state, chain_chunks(text, 125), max_plugin_chain_entries);
    spdlog::set_level(level);
}
BENCHMARK(wide_plugin_chain)->Unit(benchmark::kMillisecond);

// One item `{"n":"Rack",` + `middle` + `}`.
void one_item_chain(benchmark::State& state, const std::string& middle, std::uint32_t entries)
{
    std::string text = "{\"n\":\"Rack\"," + middle + "}";
    text.push_back('\0');
    take_chain(state, chain_chunks(text, 125), entries);
}

void object_children_chain(benchmark::State& state)
{
    std::string children = "\"c\":[{}";
    for (int k = 1; k < 80'000; ++k) {
        children += ",{}";
    }
    // A child without a name makes the item the fallback entry.
    one_item_chain(state, children + "]", 1);
}
BENCHMARK(object_children_chain)->Unit(benchmark::kMillisecond);

void object_members_chain(benchmark::State& state)
{
    std::string members;
    for (int k = 0; k < 23'000; ++k) {
        members += fmt::format("{}\"{:x}\":{{}}", k == 0 ? "" : ",", k);
    }
    one_item_chain(state, members, 1);
}
BENCHMARK(object_members_chain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
