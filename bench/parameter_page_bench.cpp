// The parameter page's road from the Event thread to the view model.
//
// BM_ParameterValueChanged: the Event thread's cost of one
// parameter_value_changed of a turning parameter while a batch waits.
// Counters: "ns_per_change" and "allocations_per_change" after warm-up
// (goal 0).
//
// BM_EventThreadWaitDuringFullPages: an Event thread turns a parameter
// without pause while the GUI thread applies whole pages of eight
// parameters with menus; the observer holds its mutex while the page model
// updates, so a change that arrives meanwhile waits. Counters: "p99_wait_us"
// and "max_wait_us" of the changes (goal p99 under 1 ms), "pages".
//
// BM_SetModel: GUI time of a whole page of eight parameters with menus in
// VTSParameterPageModel::setModel. Counter "us_per_page" (goal under 2 ms).

#include "allocation_counter.hpp"
#include "display/observers/parameter_page_observer.hpp"
#include "qml/screen/device_display_model.hpp"
#include "direct_display.hpp"
#include "qt_bench_application.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace vq::odr::renderer;
namespace m = vq::odr::models;
using clock_type = std::chrono::steady_clock;
using vq::odr::parameter_id;

// Eight parameters on one page: knobs on the even positions, menus of
// twelve names on the odd ones.
m::device_parameter_page_model& fill(m::device_parameter_page_model& model, int round)
{
    auto& data = model.data();
    data.plugin_data.name = "Synth " + std::to_string(round % 2);
    m::layout_section section{"Main", {}};
    for (std::uint32_t id = 1; id <= 8; ++id) {
        if (id % 2 == 0) {
            std::vector<std::string> names;
            for (int item = 0; item < 12; ++item) {
                names.push_back("Shape " + std::to_string(item));
            }
            data.plugin_data.parameters[parameter_id(id)] =
                m::discrete_parameter{{static_cast<std::uint32_t>(round % 12), {}}, m::menu_parameter_style{names}, {12}};
        } else {
            data.plugin_data.parameters[parameter_id(id)] =
                m::continuous_parameter{{0.5F, "50 %"}, m::knob_parameter_style{}};
        }
        section.parameters.push_back(m::layout_parameter{id, "P" + std::to_string(id)});
    }
    data.host_owned_viewstate.vts1_layout = m::vts1_layout{{section}};
    return model;
}

void turn(m::device_parameter_page_model& model, DeviceDisplayParameterModelObserver& observer, float value)
{
    std::get<m::continuous_parameter>(model.data().plugin_data.parameters[parameter_id(1)]).parameter_value.value =
        value;
    observer.parameter_value_changed(model, parameter_id(1));
}

void BM_ParameterValueChanged(benchmark::State& state)
{
    vq::bench::qt_application();
    auto display = std::make_shared<vq::bench::direct_display>();
    auto observer = std::make_shared<DeviceDisplayParameterModelObserver>(display);
    m::device_parameter_page_model model;
    fill(model, 0);
    observer->model_changed(model);
    flush(*observer);
    for (int warm = 0; warm < 100; ++warm) {
        turn(model, *observer, 0.25F);
    }
    const std::uint64_t allocations = vq::bench::allocation_count();
    float value = 0;
    const auto start = clock_type::now();
    for (auto _ : state) {
        turn(model, *observer, value);
        value = value > 1 ? 0 : value + 0.001F;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_change"] =
        std::chrono::duration<double, std::nano>(clock_type::now() - start).count() / iterations;
    state.counters["allocations_per_change"] =
        static_cast<double>(vq::bench::allocation_count() - allocations) / iterations;
}
BENCHMARK(BM_ParameterValueChanged);

void BM_EventThreadWaitDuringFullPages(benchmark::State& state)
{
    vq::bench::qt_application();
    for (auto _ : state) {
        auto display = std::make_shared<vq::bench::direct_display>();
        auto observer = std::make_shared<DeviceDisplayParameterModelObserver>(display);
        m::device_parameter_page_model pages;
        m::device_parameter_page_model turning;
        fill(turning, 0);
        observer->model_changed(fill(pages, 0));
        flush(*observer);

        std::atomic<bool> running{true};
        std::vector<double> waits;
        waits.reserve(1 << 20);
        std::thread event_thread([&] {
            float value = 0;
            while (running.load(std::memory_order_relaxed)) {
                const auto before = clock_type::now();
                turn(turning, *observer, value);
                waits.push_back(std::chrono::duration<double, std::micro>(clock_type::now() - before).count());
                value = value > 1 ? 0 : value + 0.001F;
                std::this_thread::sleep_for(20us);
            }
        });
        int pages_applied = 0;
        const auto end = clock_type::now() + 1s;
        while (clock_type::now() < end) {
            observer->model_changed(fill(pages, ++pages_applied));
            flush(*observer);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        running = false;
        event_thread.join();
        std::sort(waits.begin(), waits.end());
        state.counters["p99_wait_us"] = waits.empty() ? 0 : waits[waits.size() * 99 / 100];
        state.counters["max_wait_us"] = waits.empty() ? 0 : waits.back();
        state.counters["pages"] = pages_applied;
    }
}
BENCHMARK(BM_EventThreadWaitDuringFullPages)->Iterations(1)->UseRealTime();

void BM_SetModel(benchmark::State& state)
{
    vq::bench::qt_application();
    PluginChainModel chain;
    VTSParameterPageModel page(&chain);
    m::device_parameter_page_model model;
    int round = 0;
    clock_type::duration spent{};
    for (auto _ : state) {
        const auto& record = fill(model, ++round).get_data();
        const auto before = clock_type::now();
        page.setModel(record);
        spent += clock_type::now() - before;
    }
    state.counters["us_per_page"] =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SetModel);

}  // namespace

BENCHMARK_MAIN();
