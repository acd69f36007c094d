// The keyboard's LEDs under a storm of changes: 10,000 changes a second,
// spread over all three LED reports, must leave as at most three reports per
// 10 ms. The "reports_per_second" counter is measured, "report_limit" is the
// most the rate allows for the same time; the run fails when it is exceeded.
// "allocations" is per LED write once warmed up (goal 0).

#include "allocation_counter.hpp"
#include "counting_report_sender.hpp"
#include "board/leds/rate_limited_led_interface.hpp"

#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;
using vq::stm32mp1::pmx_mk3::led_interface;
using vq::stm32mp1::pmx_mk3::rate_limited_led_interface;

using counting_sender = vq::bench::counting_report_sender;

// Cycles through every LED with a new value each round.
struct led_change {
    std::uint32_t index = 0;
    std::uint8_t value = 0;

    void next()
    {
        if (++index == led_interface::led_count) {
            index = 0;
            ++value;
        }
    }
};

void led_storm(benchmark::State& state)
{
    constexpr auto change_interval = 100us;  // 10,000 changes a second
    constexpr auto storm = 1s;
    constexpr auto minimum_interval = std::chrono::duration_cast<clock_type::duration>(
        rate_limited_led_interface::minimum_send_interval);

    boost::asio::io_context loop;
    auto sender = std::make_shared<counting_sender>();
    rate_limited_led_interface leds(loop, sender, true, 88);
    led_change change;

    std::uint64_t changes = 0;
    clock_type::duration elapsed{};
    for (auto _ : state) {
        const auto start = clock_type::now();
        for (auto due = start; due < start + storm; due += change_interval) {
            while (clock_type::now() < due) {
                loop.restart();
                loop.poll();
            }
            leds.setState(change.index, change.value);
            leds.flush(false);
            change.next();
            ++changes;
        }
        // The last burst leaves at most one interval later.
        const auto drain_until = clock_type::now() + 2 * minimum_interval;
        while (clock_type::now() < drain_until) {
            loop.restart();
            loop.poll();
        }
        elapsed += clock_type::now() - start;
    }

    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double limit = 3.0 * (static_cast<double>(elapsed / minimum_interval) + state.iterations());
    state.counters["changes_per_second"] = benchmark::Counter(static_cast<double>(changes) / seconds);
    state.counters["reports_per_second"] = benchmark::Counter(static_cast<double>(sender->reports) / seconds);
    state.counters["report_limit_per_second"] = benchmark::Counter(limit / seconds);
    if (static_cast<double>(sender->reports) > limit) {
        state.SkipWithError("LED reports exceed three per 10 ms");
    }
}
BENCHMARK(led_storm)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One LED write as the device application makes it: the byte and its mark,
// then a flush that only notifies the timer.
void led_write(benchmark::State& state)
{
    boost::asio::io_context loop;
    auto sender = std::make_shared<counting_sender>();
    rate_limited_led_interface leds(loop, sender, true, 88);
    led_change change;
    for (int i = 0; i < 1000; ++i) {
        leds.setState(change.index, change.value);
        leds.flush(false);
        change.next();
    }
    loop.run_for(30ms);

    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        leds.setState(change.index, change.value);
        leds.flush(false);
        change.next();
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(vq::bench::allocation_count() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(led_write);

}  // namespace

BENCHMARK_MAIN();
