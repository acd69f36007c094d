// The standalone MIDI page's road from the Event thread to the view model.
//
// BM_KnobChanged: the Event thread's cost of one knob_changed of a turning
// knob on the page shown while a batch waits. Counters: "ns_per_change" and
// "allocations_per_change" after warm-up (goal 0).
//
// BM_KnobTurnBatch: twenty turns of one knob, then the batch that shows the
// last value. Counters: "us_per_batch" and "allocations_per_batch" (the
// queued start of the batch timer).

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

// One page of eight knobs, shown once.
struct turning_page {
    turning_page()
    {
        vq::bench::qt_application();
        model.set_observer(observer);
        model.page_count = 1;
        for (auto& knob : model.pages[0].knobs) {
            knob = pmx::midi::knob_entry{.label = "Cutoff"};
        }
        model.notify_model_changed();
        flush(*observer);
        QCoreApplication::processEvents();
    }

    void turn(std::uint8_t value)
    {
        model.pages[0].knobs[0]->value = value;
        model.notify_knob_changed(0, 0);
    }

    std::shared_ptr<vq::bench::direct_display> display = std::make_shared<vq::bench::direct_display>();
    std::shared_ptr<DeviceDisplayMIDIParameterModelObserver> observer =
        std::make_shared<DeviceDisplayMIDIParameterModelObserver>(display);
    pmx::midi::parameter_pages_model model;
};

void BM_KnobChanged(benchmark::State& state)
{
    turning_page page;
    for (int warm = 0; warm < 100; ++warm) {
        page.turn(static_cast<std::uint8_t>(warm));
    }
    const std::uint64_t allocations = vq::bench::allocation_count();
    std::uint8_t value = 0;
    const auto start = clock_type::now();
    for (auto _ : state) {
        page.turn(value);
        value = static_cast<std::uint8_t>((value + 1) % 128);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_change"] =
        std::chrono::duration<double, std::nano>(clock_type::now() - start).count() / iterations;
    state.counters["allocations_per_change"] =
        static_cast<double>(vq::bench::allocation_count() - allocations) / iterations;
    flush(*page.observer);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_KnobChanged);

void BM_KnobTurnBatch(benchmark::State& state)
{
    turning_page page;
    auto batch = [&page](std::uint8_t from) {
        for (std::uint8_t turn = 0; turn < 20; ++turn) {
            page.turn(static_cast<std::uint8_t>((from + turn) % 128));
        }
        flush(*page.observer);
        QCoreApplication::processEvents();
    };
    for (int warm = 0; warm < 10; ++warm) {
        batch(static_cast<std::uint8_t>(warm));
    }
    const std::uint64_t allocations = vq::bench::allocation_count();
    std::uint8_t from = 0;
    const auto start = clock_type::now();
    for (auto _ : state) {
        batch(from);
        from = static_cast<std::uint8_t>((from + 1) % 128);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us_per_batch"] =
        std::chrono::duration<double, std::micro>(clock_type::now() - start).count() / iterations;
    state.counters["allocations_per_batch"] =
        static_cast<double>(vq::bench::allocation_count() - allocations) / iterations;
}
BENCHMARK(BM_KnobTurnBatch);

}  // namespace

BENCHMARK_MAIN();
