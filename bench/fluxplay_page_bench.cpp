// The Fluxplay page as its deferred loader makes it, fed by the display
// model's view models (the keyboard's own engines, arpeggiator in front);
// software renderer, offscreen.
//
// BM_FluxplayPageCompileAndCreate: one iteration compiles every QML file of
// the page anew (the engine's component cache cleared, as on the device,
// which ships no compiled QML) and makes the page. BM_FluxplayPageCreate:
// made from the compiled component. Goal: the page is made within its
// loader's 200 ms stagger slot on the CI machine.

#include "qml/screen/device_display_model.hpp"
#include "viewmodels/tarn_core.hpp"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vq::odr::renderer;

constexpr const char* page_qml = R"(
import QtQuick
import TarnCore 1.0
Fluxplay { width: 1280; height: 420 }
)";

struct fluxplay_page_fixture {
    fluxplay_page_fixture()
    {
        registerTarnCoreTypes();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    std::unique_ptr<QObject> make(QQmlComponent& component)
    {
        return std::unique_ptr<QObject>(component.createWithInitialProperties(
            {{"globalViewState", QVariant::fromValue(display.globalViewState())},
             {"fluxplayModel", QVariant::fromValue(display.fluxplayModel())},
             {"instanceClientState", QVariant::fromValue(display.instanceClientState())},
             {"mixerModel", QVariant::fromValue(display.mixerModel())}}));
    }

    QQmlEngine engine;
    DeviceDisplayModel display{std::make_shared<DeviceInfoModel>("2.0.7", "1.3.0", "2.0.3", "K61", "K61SI")};
};

QQmlComponent* compile(QQmlEngine& engine)
{
    auto* component = new QQmlComponent(&engine);
    component->setData(page_qml, QUrl(QStringLiteral("qrc:/fluxplay_page_bench/Page.qml")));
    return component;
}

void BM_FluxplayPageCompileAndCreate(benchmark::State& state)
{
    fluxplay_page_fixture fixture;
    for (auto _ : state) {
        fixture.engine.clearComponentCache();
        std::unique_ptr<QQmlComponent> component(compile(fixture.engine));
        auto page = fixture.make(*component);
        if (!page) {
            state.SkipWithError(component->errorString().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(page.get());
    }
}
BENCHMARK(BM_FluxplayPageCompileAndCreate)->Unit(benchmark::kMillisecond);

void BM_FluxplayPageCreate(benchmark::State& state)
{
    fluxplay_page_fixture fixture;
    std::unique_ptr<QQmlComponent> component(compile(fixture.engine));
    for (auto _ : state) {
        auto page = fixture.make(*component);
        if (!page) {
            state.SkipWithError(component->errorString().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(page.get());
    }
}
BENCHMARK(BM_FluxplayPageCreate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
