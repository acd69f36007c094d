// The usage data's reconnect at the store's bounds: an agent connects while
// files of stored events wait, each full (131072 bytes and one event more).
// The hub hands them to the sender one file a job on the Event thread; each
// iteration runs the connect job and every file's job. Its time is the whole
// hand-over; "longest_job_ms" is the Event thread's longest stall (goal: no
// job over 100 ms). "events" is the events handed over, "allocations" per
// reconnect, "peak_rss_growth_kib" the growth of the process's peak memory
// over the reconnects (meaningful without sanitizers). The files are written
// again before each iteration. Arguments: file count.

#include "allocation_counter.hpp"
#include "smoke_run.hpp"
#include "device/data_tracking/data_tracking_hub.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace renderer = vq::odr::renderer;
using vq::odr::protocol::data_tracking_event;
using vq::odr::protocol::property_value;
using clock_type = std::chrono::steady_clock;

class inline_dispatcher final : public renderer::abstract_dispatcher {
public:
    void post(std::function<void()> job) override { job(); }
    bool runs_jobs_here() const override { return true; }
};

class counting_sender final : public renderer::abstract_data_tracking_event_sender {
public:
    void send_event(const data_tracking_event&) override {}
    bool send_events(const data_tracking_event*, std::size_t count) override
    {
        events += count;
        return true;
    }
    void set_active(bool) override {}
    std::size_t events = 0;
};

// A "Focus Changed" event with the hub's four stamps, as stored.
data_tracking_event stored_event()
{
    data_tracking_event event{"Focus Changed", property_value{"play_assist"}, {}};
    event.extra_values.emplace("Subpage", property_value{"arpeggiator"});
    event.extra_values.emplace("Previous Page", property_value{"settings"});
    event.extra_values.emplace("Was Clicked", property_value{std::int64_t{1}});
    event.extra_values.emplace("Button", property_value{"button_play"});
    event.extra_values.emplace("Time since app start (seconds)", property_value{std::int64_t{86400}});
    event.extra_values.emplace("Device session id", property_value{"5e3a91c4-0d72-4b8f-a619-e25780bd3c64"});
    event.extra_values.emplace("Device obra machine id", property_value{"00112233445566778899aabbccddeeff"});
    event.extra_values.emplace("Was cached on device", property_value{std::int64_t{1}});
    return event;
}

std::filesystem::path make_folder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vq-data-tracking-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

void write_full_files(const std::filesystem::path& folder, std::size_t count)
{
    const auto bytes = renderer::detail::event_persister::encode_event(stored_event());
    for (std::size_t i = 0; i < count; ++i) {
        std::ofstream file(folder / fmt::format("data_tracking_{:03}.tmp", i), std::ios::binary);
        for (std::int64_t written = 0; written <= renderer::detail::event_persister::max_file_size;
             written += static_cast<std::int64_t>(bytes.size())) {
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
}

long peak_rss_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void data_tracking_reconnect(benchmark::State& state)
{
    const auto files = static_cast<std::size_t>(state.range(0));
    const auto folder = make_folder();
    std::vector<std::function<void()>> jobs;
    auto hub = std::make_shared<renderer::data_tracking_hub>(
        folder, std::make_shared<inline_dispatcher>(), [&](std::function<void()> job) { jobs.push_back(std::move(job)); });
    auto sender = std::make_shared<counting_sender>();
    hub->set_event_sender(sender);
    hub->set_active(true);

    const long peak_before = peak_rss_kib();
    const std::uint64_t allocations_before = vq::bench::allocation_count();
    clock_type::duration longest{};
    const auto timed = [&](auto job) {
        const auto start = clock_type::now();
        job();
        const auto elapsed = clock_type::now() - start;
        longest = std::max(longest, elapsed);
        return elapsed;
    };
    for (auto _ : state) {
        write_full_files(folder, files);
        auto total = timed([&] { hub->set_event_sender(sender); });
        while (!jobs.empty()) {
            auto job = std::move(jobs.front());
            jobs.erase(jobs.begin());
            total += timed(job);
        }
        state.SetIterationTime(std::chrono::duration<double>(total).count());
    }
    state.counters["longest_job_ms"] = std::chrono::duration<double, std::milli>(longest).count();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["events"] = benchmark::Counter(static_cast<double>(sender->events) / iterations);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - allocations_before) / iterations);
    state.counters["peak_rss_growth_kib"] = benchmark::Counter(static_cast<double>(peak_rss_kib() - peak_before));
    hub.reset();
    std::filesystem::remove_all(folder);
}
void folder_sizes(benchmark::internal::Benchmark* b)
{
    for (const int files : {10, 100, 1000}) {
        if (files == 10 || !vq::bench::smoke_run()) {
            b->Arg(files);
        }
    }
}
BENCHMARK(data_tracking_reconnect)
    ->Apply(folder_sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(vq::bench::full_or_smoke(3, 1));

}  // namespace

BENCHMARK_MAIN();
