// The mixer page (GenericDaw, both views) as its deferred loader makes it,
// fed by a mixer of eight named audio channels; software renderer, offscreen.
//
// BM_MixerPageCompileAndCreate: one iteration compiles every QML file of the
// page anew (the engine's component cache cleared, as on the device, which
// ships no compiled QML) and makes the page. BM_MixerPageCreate: made from
// the compiled component. Goal: the page is made within its loader's 200 ms
// stagger slot on the CI machine.

#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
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
GenericDaw { width: 1280; height: 480 }
)";

struct mixer_page_fixture {
    mixer_page_fixture()
    {
        registerTarnCoreTypes();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        for (int i = 0; i < MixerModel::channel_count; ++i) {
            model.setChannelType(i, MixerChannel::Audio);
            model.setChannelName(i, "Track");
            model.setChannelVolumeLabel(i, "0.0 dB");
            model.setChannelPanLabel(i, "C");
        }
    }

    std::unique_ptr<QObject> make(QQmlComponent& component)
    {
        return std::unique_ptr<QObject>(component.createWithInitialProperties(
            {{"mixerModel", QVariant::fromValue(&model)}, {"touchState", QVariant::fromValue(&touches)}}));
    }

    QQmlEngine engine;
    MixerModel model{nullptr};
    ErpTouchStateViewModel touches;
};

QQmlComponent* compile(QQmlEngine& engine)
{
    auto* component = new QQmlComponent(&engine);
    component->setData(page_qml, QUrl(QStringLiteral("qrc:/mixer_page_bench/Page.qml")));
    return component;
}

void BM_MixerPageCompileAndCreate(benchmark::State& state)
{
    mixer_page_fixture fixture;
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
BENCHMARK(BM_MixerPageCompileAndCreate)->Unit(benchmark::kMillisecond);

void BM_MixerPageCreate(benchmark::State& state)
{
    mixer_page_fixture fixture;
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
BENCHMARK(BM_MixerPageCreate)->Unit(benchmark::kMillisecond);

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
