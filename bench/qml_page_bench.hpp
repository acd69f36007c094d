#pragma once

#include "qml/module/tarn_core.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

// A page of the screen made from inline QML as its loader makes it, in an
// engine that imports TarnCore from the program's resources.
namespace vq::odr::renderer::bench {

class qml_page_bench {
public:
    // `qml` imports TarnCore and makes the page.
    explicit qml_page_bench(QByteArray qml) : qml_(std::move(qml))
    {
        registerTarnCoreTypes();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    std::unique_ptr<QQmlComponent> compile()
    {
        auto component = std::make_unique<QQmlComponent>(&engine);
        component->setData(qml_, QUrl(QStringLiteral("qrc:/bench/Page.qml")));
        return component;
    }

    // Each iteration compiles every QML file of the page anew (the component
    // cache cleared, as on the device, which ships no compiled QML) and makes
    // the page.
    void compile_and_create(benchmark::State& state, const QVariantMap& properties)
    {
        for (auto _ : state) {
            engine.clearComponentCache();
            if (!create_once(state, *compile(), properties)) {
                break;
            }
        }
    }
    // Each iteration makes the page from the compiled component.
    void create(benchmark::State& state, const QVariantMap& properties)
    {
        const auto component = compile();
        for (auto _ : state) {
            if (!create_once(state, *component, properties)) {
                break;
            }
        }
    }

    QQmlEngine engine;

private:
    static bool create_once(benchmark::State& state, QQmlComponent& component, const QVariantMap& properties)
    {
        const std::unique_ptr<QObject> page(component.createWithInitialProperties(properties));
        if (!page) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            return false;
        }
        benchmark::DoNotOptimize(page.get());
        return true;
    }

    QByteArray qml_;
};

// Runs the benchmarks in a GUI application, offscreen with Qt Quick's
// software renderer; with `onXServer`, on the X server of DISPLAY when there
// is one (scene-graph geometry such as the dials is drawn only there).
inline int run_page_benchmarks(int argc, char** argv, bool onXServer = false)
{
    if (!onXServer || qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vq::odr::renderer::bench
