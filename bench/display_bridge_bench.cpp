// The road of fast model changes to the GUI thread.
//
// Rate-limited observer: a producer thread feeds the display parts observer
// touch masks at a fixed rate (1 k, 10 k and 100 k callbacks a second, and a
// burst as fast as it can) while the GUI thread runs its event loop.
// Counters: "changes_per_s" in, "applies_per_s" out (goal: at most one per
// 10 ms batch, so at most about 100), "ratio" changes per apply,
// "newest_applied" (1 when the last value reached the view model), and
// "allocations_per_callback" with a batch waiting (goal 0).
//
// Queue: 1 to 4 producer threads post jobs to the event-compressing queue.
// Counters: "posts_per_s", "events_per_burst" (goal 1) and the post-to-run
// latency "p50_us" and "p99_us". Run on a shared machine: the latencies
// follow the load of the other programs.

#include "allocation_counter.hpp"
#include "display/observers/display_parts_observer.hpp"
#include "display/queue/event_compressing_queue.hpp"
#include "qml/screen/device_display_model.hpp"
#include "qt_bench_application.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace vq::odr::renderer;
using clock_type = std::chrono::steady_clock;

class counting_display final : public AbstractDeviceDisplayController {
public:
    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override { change(model); }
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override
    {
        ++applies;
        use(model);
    }

    DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("1.0", "os", "fw", "K61", "serial")};
    int applies = 0;
};

void process_for(std::chrono::milliseconds duration)
{
    const auto end = clock_type::now() + duration;
    while (clock_type::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
}

// range(0): callbacks a second, 0 for a burst.
void BM_RateLimitedObserver(benchmark::State& state)
{
    vq::bench::qt_application();
    const std::int64_t rate = state.range(0);
    constexpr auto duration = 300ms;
    double changes = 0;
    double applies = 0;
    double newest = 1;
    for (auto _ : state) {
        auto display = std::make_shared<counting_display>();
        auto observer = std::make_shared<DeviceDisplayDisplayPartsModelObserver>(display);
        std::atomic<bool> done{false};
        std::uint32_t sent = 0;
        const auto start = clock_type::now();
        std::thread producer([&] {
            const auto end = start + duration;
            for (std::uint32_t value = 1;; ++value) {
                const auto now = clock_type::now();
                if (now >= end) {
                    break;
                }
                if (rate > 0) {
                    std::this_thread::sleep_until(start + std::chrono::nanoseconds(1'000'000'000LL * value / rate));
                }
                observer->erp_touch_states_changed(value);
                sent = value;
            }
            done = true;
        });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        producer.join();
        const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
        process_for(40ms);
        changes += sent / seconds;
        applies += display->applies / seconds;
        newest = std::min(newest, display->model.globalViewState()->erpTouchStateViewModel()->touchMask() == sent ? 1.0 : 0.0);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["changes_per_s"] = changes / iterations;
    state.counters["applies_per_s"] = applies / iterations;
    state.counters["ratio"] = applies > 0 ? changes / applies : 0;
    state.counters["newest_applied"] = newest;
}
BENCHMARK(BM_RateLimitedObserver)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(0)->Iterations(3)->UseRealTime();

void BM_RateLimitedObserverCallback(benchmark::State& state)
{
    vq::bench::qt_application();
    auto display = std::make_shared<counting_display>();
    auto observer = std::make_shared<DeviceDisplayDisplayPartsModelObserver>(display);
    observer->erp_touch_states_changed(1);
    QCoreApplication::processEvents();  // the batch timer runs from here on
    std::uint32_t value = 2;
    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        observer->erp_touch_states_changed(value++);
    }
    state.counters["allocations_per_callback"] =
        static_cast<double>(vq::bench::allocation_count() - before) / static_cast<double>(state.iterations());
    process_for(20ms);
}
BENCHMARK(BM_RateLimitedObserverCallback);

// Counts the queue's own events.
class event_counter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        events += event->type() >= QEvent::User ? 1 : 0;
        return false;
    }
    int events = 0;
};

// range(0): producer threads.
void BM_QueueBurst(benchmark::State& state)
{
    vq::bench::qt_application();
    const auto producers = static_cast<int>(state.range(0));
    constexpr int posts_per_producer = 2'000;
    const int total = producers * posts_per_producer;
    std::vector<double> latencies_us;
    double posts_per_s = 0;
    double events = 0;
    for (auto _ : state) {
        vq::QEventCompressingQueue queue(5ms);
        event_counter counter;
        queue.installEventFilter(&counter);
        int ran = 0;
        latencies_us.reserve(latencies_us.size() + static_cast<std::size_t>(total));
        std::vector<std::thread> threads;
        const auto start = clock_type::now();
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back([&] {
                for (int i = 0; i < posts_per_producer; ++i) {
                    const auto posted = clock_type::now();
                    queue.post([&latencies_us, &ran, posted] {
                        latencies_us.push_back(
                            std::chrono::duration<double, std::micro>(clock_type::now() - posted).count());
                        ++ran;
                    });
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        posts_per_s += total / std::chrono::duration<double>(clock_type::now() - start).count();
        while (ran < total) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        events += counter.events;
    }
    std::sort(latencies_us.begin(), latencies_us.end());
    const auto at = [&](double share) {
        return latencies_us[static_cast<std::size_t>(share * static_cast<double>(latencies_us.size() - 1))];
    };
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["posts_per_s"] = posts_per_s / iterations;
    state.counters["events_per_burst"] = events / iterations;
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}
BENCHMARK(BM_QueueBurst)->DenseRange(1, 4)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
