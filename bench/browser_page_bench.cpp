// The browser page: BrowserModel::setData with 1,000 sounds and filter lists
// of 200 entries each (brands, banks, sub-banks, products and the three tag
// columns), the names changing every update as a new search would.
//
// Counters: "us_per_update" (GUI time of one update), "objects_per_update"
// (QObjects made beyond the first update; goal 0: the filter items are
// reused and result objects are made only for rows QML asks for) and
// "list_resets_per_update" (whole-list signals of the result list; goal 1).

#include "viewmodels/browser/browser_model.hpp"
#include "qt_bench_application.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using namespace vq::odr::renderer;
namespace models = vq::odr::models;
using clock_type = std::chrono::steady_clock;

constexpr int sound_count = 1000;
constexpr int filter_count = 200;

models::device_browser_data browser_data(std::int64_t update)
{
    const std::string suffix = " " + std::to_string(update);
    models::device_browser_data data;
    for (int row = 0; row < sound_count; ++row) {
        models::device_sound_item sound;
        sound.name = "Sound " + std::to_string(row) + suffix;
        data.sounds.items.push_back(std::move(sound));
    }
    data.sounds.selected_index = static_cast<std::int32_t>(update % sound_count);
    auto& filters = data.filters;
    for (int row = 0; row < filter_count; ++row) {
        const std::string name = "Entry " + std::to_string(row) + suffix;
        filters.brands.items.push_back({name});
        filters.banks.items.push_back({name});
        filters.subbanks.items.push_back({name});
        filters.products.items.push_back({name, std::nullopt, name});
        filters.types.items.push_back({name, false});
        filters.subtypes.items.push_back({name, false});
        filters.characters.items.push_back({name, false});
    }
    filters.brands.selected_index = 3;
    filters.products.selected_index = 17;
    filters.types.selected_indexes = {1, 5};
    return data;
}

void BM_BrowserSetData(benchmark::State& state)
{
    vq::bench::qt_application();
    BrowserModel page;
    page.setData(browser_data(0));
    int resets = 0;
    QObject::connect(page.sounds(), &SoundModel::modelReset, [&resets] { ++resets; });
    const auto objects_before = page.findChildren<QObject*>().size();

    std::int64_t update = 1;
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        state.PauseTiming();
        models::device_browser_data data = browser_data(update++);
        state.ResumeTiming();
        const auto start = clock_type::now();
        page.setData(std::move(data));
        spent += clock_type::now() - start;
    }
    const auto updates = static_cast<double>(state.iterations());
    state.counters["us_per_update"] = std::chrono::duration<double, std::micro>(spent).count() / updates;
    state.counters["objects_per_update"] =
        static_cast<double>(page.findChildren<QObject*>().size() - objects_before) / updates;
    state.counters["list_resets_per_update"] = resets / updates;
}
BENCHMARK(BM_BrowserSetData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
