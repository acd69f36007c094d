// The mixer page's meters: MixerModel::setMeters with eight channels whose
// levels move every frame, as the host sends them at 60 Hz.
//
// BM_MixerSetMeters: calls back to back. BM_MixerSetMetersAt60Hz: one call
// every 1/60 s for two seconds with the event loop running, so held peaks
// fall back and are announced too. Counters: "us_per_call" (goal under
// 100 us, far below the 5 ms batching window of the GUI thread) and
// "signals_per_channel" per call (meter and peak signals; goal at most 3).

#include "viewmodels/mixer/mixer_model.hpp"
#include "qt_bench_application.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace vq::odr::renderer;
using clock_type = std::chrono::steady_clock;
using meters_frame = std::array<vq::odr::models::track_meter, MixerModel::channel_count>;

// Levels of frame n: each channel swings at its own pace, left and right
// apart, touching 0 now and then.
meters_frame frame(std::int64_t n)
{
    meters_frame meters{};
    for (std::size_t channel = 0; channel < meters.size(); ++channel) {
        const double phase = static_cast<double>(n) / 60.0 * (1.0 + 0.3 * static_cast<double>(channel));
        meters[channel] = {static_cast<float>(std::max(0.0, std::sin(phase))),
                           static_cast<float>(std::max(0.0, std::sin(phase + 0.5)))};
    }
    return meters;
}

// Counts the meter and peak signals of all eight channels.
struct signal_counter {
    explicit signal_counter(MixerModel& model)
    {
        for (int index = 0; index < MixerModel::channel_count; ++index) {
            MixerChannel* channel = model.channel(index);
            QObject::connect(channel, &MixerChannel::metersChanged, [this] { ++count; });
            QObject::connect(channel, &MixerChannel::peakLeftChanged, [this] { ++count; });
            QObject::connect(channel, &MixerChannel::peakRightChanged, [this] { ++count; });
        }
    }
    std::int64_t count = 0;
};

void report(benchmark::State& state, double seconds, std::int64_t calls, std::int64_t emitted)
{
    state.counters["us_per_call"] = calls > 0 ? seconds * 1e6 / static_cast<double>(calls) : 0;
    state.counters["signals_per_channel"] =
        calls > 0 ? static_cast<double>(emitted) / static_cast<double>(calls) / MixerModel::channel_count : 0;
}

void BM_MixerSetMeters(benchmark::State& state)
{
    vq::bench::qt_application();
    MixerModel model(nullptr);
    signal_counter counter(model);
    std::array<meters_frame, 600> frames{};
    for (std::size_t n = 0; n < frames.size(); ++n) {
        frames[n] = frame(static_cast<std::int64_t>(n));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        model.setMeters(frames[next]);
        next = (next + 1) % frames.size();
    }
    state.counters["signals_per_channel"] =
        static_cast<double>(counter.count) / static_cast<double>(state.iterations()) / MixerModel::channel_count;
}
BENCHMARK(BM_MixerSetMeters);

void BM_MixerSetMetersAt60Hz(benchmark::State& state)
{
    vq::bench::qt_application();
    for (auto _ : state) {
        MixerModel model(nullptr);
        signal_counter counter(model);
        clock_type::duration spent{};
        std::int64_t calls = 0;
        const auto start = clock_type::now();
        for (; calls < 120; ++calls) {
            const meters_frame meters = frame(calls);
            const auto before = clock_type::now();
            model.setMeters(meters);
            spent += clock_type::now() - before;
            const auto due = start + (calls + 1) * 1s / 60;
            while (clock_type::now() < due) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
                std::this_thread::sleep_for(1ms);
            }
        }
        report(state, std::chrono::duration<double>(spent).count(), calls, counter.count);
    }
}
BENCHMARK(BM_MixerSetMetersAt60Hz)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
