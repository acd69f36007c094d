// The standalone MIDI page's road from the Event thread to the view model.
//
// BM_KnobChanged: the cost of one knob_changed of a turning knob on the page
// shown, with the job run at once. Counters: "ns_per_change" and
// "allocations_per_change" after warm-up (goal 0).

#include "allocation_counter.hpp"
#include "display/standalone_midi_observer/standalone_midi_observer.hpp"
#include "qml/screen/device_display_model.hpp"
#include "direct_display.hpp"
#include "qt_bench_application.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace {

using namespace vq::odr::renderer;
using clock_type = std::chrono::steady_clock;

void BM_KnobChanged(benchmark::State& state)
{
    vq::bench::qt_application();
    auto display = std::make_shared<vq::bench::direct_display>();
    auto observer = std::make_shared<DeviceDisplayStandaloneMidiObserver>(display);
    pmx::midi::parameter_pages_model model;
    model.set_observer(observer);
    model.page_count = 1;
    for (auto& knob : model.pages[0].knobs) {
        knob = pmx::midi::knob_entry{.label = "Cutoff"};
    }
    model.notify_model_changed();
    auto& turned = *model.pages[0].knobs[0];
    for (int warm = 0; warm < 100; ++warm) {
        turned.value = static_cast<std::uint8_t>(warm);
        model.notify_knob_changed(0, 0);
    }
    const std::uint64_t allocations = vq::bench::allocation_count();
    std::uint8_t value = 0;
    const auto start = clock_type::now();
    for (auto _ : state) {
        turned.value = value;
        model.notify_knob_changed(0, 0);
        value = static_cast<std::uint8_t>((value + 1) % 128);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_change"] =
        std::chrono::duration<double, std::nano>(clock_type::now() - start).count() / iterations;
    state.counters["allocations_per_change"] =
        static_cast<double>(vq::bench::allocation_count() - allocations) / iterations;
}
BENCHMARK(BM_KnobChanged);

}  // namespace

BENCHMARK_MAIN();
