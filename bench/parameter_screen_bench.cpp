// The plug-in parameter page (VTSPage) as its deferred loader makes it, fed
// by a plug-in with a knob on each of the eight encoders.
//
// BM_ParameterPageCompileAndCreate: one iteration compiles every QML file of
// the page anew (the engine's component cache cleared, as on the device, which
// ships no compiled QML) and makes the page. BM_ParameterPageCreate: made
// from the compiled component. Goal: the page is made within its loader's
// 200 ms stagger slot on the CI machine.
//
// BM_EightDialsMovingFrame: the page shown in a window; one iteration moves
// all eight knobs (value and value text) and waits for the frame that shows
// them (basic render loop). Its time is the frame time; goal: within a 60 Hz
// frame (16.7 ms). Dials are scene-graph geometry, which Qt Quick's software
// renderer does not draw: run it on an X server (Xvfb, llvmpipe), where the
// figure is relative to the machine; without one it is skipped.

#include "qml_page_bench.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/pages/global_view_state_view_model.hpp"
#include "viewmodels/parameter_page/vts_parameter_page_model.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

using namespace vq::odr::renderer;

constexpr const char* page_qml = R"(
import QtQuick
import TarnCore 1.0
VTSPage { width: 1280; height: 426 }
)";

struct parameter_page_fixture {
    parameter_page_fixture()
    {
        PluginPageData data;
        data.name = "Synth";
        data.vts_control_color = vq::odr::models::rgb_color{0x19, 0xe5, 0xa0};
        page.setParameters(data);
        for (int i = 0; i < ErpRowModel::slot_count; ++i) {
            ErpParameter& slot = *page.parameters()->parameter(i);
            knobs[static_cast<std::size_t>(i)] = new KnobErpValueModel;
            slot.setValue(knobs[static_cast<std::size_t>(i)], true);
            slot.setName(QStringLiteral("Knob %1").arg(i + 1));
            slot.setSectionName(i < 4 ? QStringLiteral("Filter") : QStringLiteral("Envelope"));
            slot.setVisible(true);
        }
        move(0.0F);
    }

    void move(float position)
    {
        for (std::size_t i = 0; i < knobs.size(); ++i) {
            const float value = std::fmod(position + 0.1F * static_cast<float>(i), 1.0F);
            knobs[i]->setValue(value);
            knobs[i]->setValueString(QString::number(static_cast<int>(value * 100)) + " %", {});
        }
    }

    QVariantMap properties()
    {
        return {{"globalState", QVariant::fromValue(&global)},
                {"parameterModel", QVariant::fromValue(&page)},
                {"instanceClientState", QVariant::fromValue(&instance)},
                {"fluxplayModel", QVariant::fromValue(&fluxplay)},
                {"mixerModel", QVariant::fromValue(&mixer)}};
    }

    bench::qml_page_bench screen{page_qml};
    GlobalViewStateViewModel global;
    PluginChainModel chain;
    VTSParameterPageModel page{&chain};
    InstanceClientStateModel instance;
    FluxplayModel fluxplay;
    MixerModel mixer{&chain};
    std::array<KnobErpValueModel*, ErpRowModel::slot_count> knobs{};
};

void BM_ParameterPageCompileAndCreate(benchmark::State& state)
{
    parameter_page_fixture fixture;
    fixture.screen.compile_and_create(state, fixture.properties());
}
BENCHMARK(BM_ParameterPageCompileAndCreate)->Unit(benchmark::kMillisecond);

void BM_ParameterPageCreate(benchmark::State& state)
{
    parameter_page_fixture fixture;
    fixture.screen.create(state, fixture.properties());
}
BENCHMARK(BM_ParameterPageCreate)->Unit(benchmark::kMillisecond);

void BM_EightDialsMovingFrame(benchmark::State& state)
{
    parameter_page_fixture fixture;
    const auto component = fixture.screen.compile();
    const std::unique_ptr<QObject> page(component->createWithInitialProperties(fixture.properties()));
    auto* item = qobject_cast<QQuickItem*>(page.get());
    if (item == nullptr) {
        state.SkipWithError(component->errorString().toStdString().c_str());
        return;
    }
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(1280, 426);
    item->setParentItem(window.contentItem());
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window.show();
    // The first frame, then a few more to warm the caches.
    QElapsedTimer clock;
    clock.start();
    const auto waitForFrame = [&] {
        swapped = false;
        while (!swapped && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return swapped;
    };
    if (!waitForFrame()) {
        state.SkipWithError("the window drew no frame");
        return;
    }
    if (window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        state.SkipWithError("Qt Quick's software renderer draws no dials: run on an X server");
        return;
    }
    float position = 0.0F;
    for (int i = 0; i < 10; ++i) {
        fixture.move(position += 0.01F);
        waitForFrame();
    }
    for (auto _ : state) {
        fixture.move(position += 0.01F);
        clock.restart();
        if (!waitForFrame()) {
            state.SkipWithError("no frame within 5 s");
            break;
        }
    }
    item->setParentItem(nullptr);
}
BENCHMARK(BM_EightDialsMovingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    return vq::odr::renderer::bench::run_page_benchmarks(argc, argv, true);
}
