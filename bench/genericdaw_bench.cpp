// A DAW's stream on the DAW group through the parser, the DAW state converter
// and the mixer bridge: eight volume control changes and a meter message per
// 30 Hz frame, and a 64-entry plug-in chain in ten chunks. Per message: the
// time, the allocations after a warm-up pass (goal 0 for a control change)
// and the mixer model's notifications (goal exactly 1).

#include "allocation_counter.hpp"
#include "dawcontrol/generic_daw/daw_mixer_bridge.hpp"
#include "dawcontrol/generic_daw/daw_messages.hpp"
#include "dawcontrol/generic_daw/daw_state_converter.hpp"

#include <benchmark/benchmark.h>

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

void chunked_plugin_chain(benchmark::State& state)
{
    daw_path path;
    std::string text;
    for (int k = 0; k < 64; ++k) {
        text += "{\"n\":\"Plug-in " + std::to_string(k) + "\"}";
        text.push_back('\0');
    }
    std::vector<midi::sysex7> chunks;
    const std::size_t size = (text.size() + 9) / 10;
    for (std::uint8_t chunk = 0; chunk < 10; ++chunk) {
        std::vector<std::uint8_t> data{0, 0, 'D', 'C', 1, 0, 0x71, 10, chunk};
        const std::size_t start = std::min(text.size(), chunk * size);
        const std::size_t end = std::min(text.size(), start + size);
        data.insert(data.end(), text.begin() + static_cast<std::ptrdiff_t>(start),
                    text.begin() + static_cast<std::ptrdiff_t>(end));
        chunks.push_back({maker_manufacturer_id(), data});
    }
    for (auto _ : state) {
        for (const auto& chunk : chunks) {
            path.take(parse_daw_sysex(chunk));
        }
    }
    if (path.chain->get_data().entry_count != 64) {
        state.SkipWithError("the chain was not joined");
    }
    state.counters["us/chain"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(chunked_plugin_chain);

}  // namespace

BENCHMARK_MAIN();
