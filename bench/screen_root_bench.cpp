// The screen's root in the display renderer, drawn offscreen.
//
// BM_ReloadQml: one reloadQml a iteration, the component cache cleared as on
// the device, so every QML file of the main screen is compiled and AppRoot
// made anew; the old window is deleted in the same iteration. Counter
// "rss_kib": the process's resident memory after the last reload.
// BM_MainScreenAfterStart: a display renderer built and its main screen
// loaded; goal: the main screen is shown before the first deferred page's
// 200 ms delay (counter "shown_ms").
// BM_AllPagesMemory: the process's resident memory grown by a display
// renderer whose main screen has made its deferred pages (browser, mixer,
// parameter page, Fluxplay, tempo), counter "all_pages_kib", and the
// resident memory then, "rss_kib".

#include "qml_page_bench.hpp"
#include "qml/screen/display_renderer.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

using namespace vq::odr::renderer;

std::shared_ptr<DeviceInfoModel> deviceInfo()
{
    return std::make_shared<DeviceInfoModel>("2.0.7", "1.3.0", "2.0.3", "K61", "K61SI-MULAT-EDBOA-RD000-00001");
}

double residentKib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4.0;
}

void BM_ReloadQml(benchmark::State& state)
{
    DisplayRenderer renderer(deviceInfo());
    for (auto _ : state) {
        renderer.reloadQml();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["rss_kib"] = residentKib();
}
BENCHMARK(BM_ReloadQml)->Unit(benchmark::kMillisecond);

void BM_MainScreenAfterStart(benchmark::State& state)
{
    double shown = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto renderer = std::make_unique<DisplayRenderer>(deviceInfo());
        renderer->reloadQml();
        bool exposed = false;
        while (!exposed && clock.elapsed() < 5000) {
            QCoreApplication::processEvents();
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                exposed = exposed || (qobject_cast<QQuickWindow*>(window) != nullptr && window->isExposed());
            }
        }
        shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        renderer.reset();
    }
    state.counters["shown_ms"] = shown;
}
BENCHMARK(BM_MainScreenAfterStart)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AllPagesMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const double before = residentKib();
        DisplayRenderer renderer(deviceInfo());
        renderer.reloadQml();
        QElapsedTimer clock;
        clock.start();
        bool made = false;
        while (!made && clock.elapsed() < 10000) {
            QCoreApplication::processEvents();
            for (QObject* root : renderer.engine().rootObjects()) {
                made = made || root->findChild<QObject*>(QStringLiteral("tempoConfig")) != nullptr;
            }
        }
        if (!made) {
            state.SkipWithError("the deferred pages were not made within 10 s");
            break;
        }
        state.counters["all_pages_kib"] = residentKib() - before;
        state.counters["rss_kib"] = residentKib();
    }
}
BENCHMARK(BM_AllPagesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vq::odr::renderer::bench::run_page_benchmarks(argc, argv);
}
