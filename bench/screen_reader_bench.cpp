// What the screen reader's mediator costs for a burst of view-model changes
// on the page shown: N changes (encoder values, checked states of the
// display buttons and, once a burst, the button row replaced), then the
// flush 5 ms later and its jobs on the Event thread.
//
// BM_ScreenReaderBurst/N, counters: "ns_per_change" (GUI thread, marking
// only), "allocations_per_change" (goal 0), "closures_per_flush" (goal: at
// most one a changed slot and field, one for the replaced row),
// "event_us_per_flush" (the jobs run on the Event thread).

#include "allocation_counter.hpp"
#include "qml/accessible/display_accessible_mediator.hpp"
#include "qml/accessible/tests/accessible_fixture.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace vq::odr::renderer;
using clock_type = std::chrono::steady_clock;

testing::gui_application& application()
{
    static const bool offscreen = (setenv("QT_QPA_PLATFORM", "offscreen", 0), true);
    static testing::gui_application app;
    (void)offscreen;
    return app;
}

void BM_ScreenReaderBurst(benchmark::State& state)
{
    application();
    const auto changes = static_cast<int>(state.range(0));
    auto io = std::make_shared<testing::event_thread_io>();
    DeviceDisplayModel display(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"));
    auto mediator = std::make_shared<DisplayAccessibleMediator>(io, &display);
    auto observer = std::make_shared<testing::recording_observer>();
    mediator->addButtonRowObserver(observer);
    mediator->addErpRowObserver(observer);
    mediator->addScreenObserver(observer);
    display.setActivePage(Pages::mixer);
    auto* erps = qobject_cast<ErpRowModel*>(display.mixerModel()->erpRowModel());
    for (int slot = 0; slot < ErpRowModel::slot_count; ++slot) {
        erps->parameter(slot)->setVisible(true);
        erps->parameter(slot)->setName(QStringLiteral("Parameter"));
    }
    // Two rows of checkable buttons; the burst replaces one by the other.
    PageButtonViewModel rows(new ButtonViewModel, new ButtonViewModel);
    for (ButtonViewModel* row : {rows.defaultState(), rows.shiftState()}) {
        for (int index = 0; index < ButtonViewModel::single_count; ++index) {
            row->setButtonState(index, QStringLiteral("Button"), true, true, true);
        }
    }
    display.globalViewState()->setPageButtonViewModel(&rows);
    const std::array<QString, 2> values{QStringLiteral("-3.5 dB"), QStringLiteral("+12.0 dB")};
    if (!testing::gui_application::settle(*mediator)) {
        state.SkipWithError("the mediator's flush timer still armed after a minute");
        return;
    }
    io->run();
    observer->take();

    double guiNs = 0;
    double eventUs = 0;
    std::uint64_t allocations = 0;
    std::size_t closures = 0;
    std::int64_t bursts = 0;
    int round = 0;
    for (auto _ : state) {
        ButtonViewModel* row = display.globalViewState()->buttonViewModel();
        const std::uint64_t allocatedBefore = vq::bench::allocation_count();
        const auto start = clock_type::now();
        for (int change = 0; change < changes; ++change) {
            const int slot = change % ErpRowModel::slot_count;
            if (change % 2 == 0) {
                erps->parameter(slot)->value()->setValueString(values[(round + change / 2) % 2], {});
            } else {
                row->setButtonChecked(slot, (round + change) % 2 == 0);
            }
        }
        guiNs += std::chrono::duration<double, std::nano>(clock_type::now() - start).count();
        allocations += vq::bench::allocation_count() - allocatedBefore;
        display.globalViewState()->setShiftPressed(round % 2 == 0);
        const std::size_t posted = io->posted();
        if (!testing::gui_application::settle(*mediator)) {
            state.SkipWithError("the mediator's flush timer still armed after a minute");
            break;
        }
        closures += io->posted() - posted;
        const auto events = clock_type::now();
        io->run();
        eventUs += std::chrono::duration<double, std::micro>(clock_type::now() - events).count();
        observer->take();
        ++round;
        ++bursts;
    }
    const auto total = static_cast<double>(std::max<std::int64_t>(bursts, 1));
    state.counters["ns_per_change"] = guiNs / (total * changes);
    state.counters["allocations_per_change"] = static_cast<double>(allocations) / (total * changes);
    state.counters["closures_per_flush"] = static_cast<double>(closures) / total;
    state.counters["event_us_per_flush"] = eventUs / total;
}
BENCHMARK(BM_ScreenReaderBurst)->Arg(16)->Arg(256)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
