// The browser page of the screen, made offscreen with the software renderer.
//
// BM_BrowserPageCreation: the page compiled (the component cache cleared, as
// after a reload) and made with its first menu, the product grid, loaded,
// over a search result of 100 sounds and 40 products; the page is deleted
// outside the timing. Goal: made within its deferred loader's 200 ms stagger
// slot.
//
// BM_BrowserRefreshCrops: the made page (sound list and product grid) gets
// a new search result of as many sounds and products, all renamed; counters
// "crops_per_refresh" (the StringCropper's cropString calls, from every
// binding) and "cropped_texts" (the sound rows and product tiles made, each
// with one cropped name, and the cropped labels of the filter bar). Goal: at
// most one crop per visible text per refresh.

#include "display/cropper/testing/crop_counter.hpp"
#include "qml_page_bench.hpp"
#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/pages/global_view_state_view_model.hpp"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace vq::odr;
using namespace vq::odr::renderer;

// Runs every pending asynchronous creation (the page's menu loader) to its end.
class incubate_all final : public QQmlIncubationController {
public:
    void finish()
    {
        while (incubatingObjectCount() > 0) {
            incubateFor(10);
        }
    }
};

models::device_browser_data search_result(int sounds, int products)
{
    models::device_browser_data data;
    for (int i = 0; i < sounds; ++i) {
        data.sounds.items.emplace_back().name = "Sound with a longer name " + std::to_string(i);
    }
    data.sounds.selected_index = sounds / 2;
    for (int i = 0; i < products; ++i) {
        data.filters.products.items.push_back({"Product " + std::to_string(i), std::nullopt, std::nullopt});
    }
    data.filters.products.selected_index = products / 2;
    data.filters.brands = {{{"Acme"}, {"Other"}}, 0};
    return data;
}

void BM_BrowserPageCreation(benchmark::State& state)
{
    bench::qml_page_bench screen("import TarnCore 1.0\nBrowser { width: 1280; height: 426 }\n");
    QQmlEngine& engine = screen.engine;
    incubate_all incubation;
    engine.setIncubationController(&incubation);
    GlobalViewStateViewModel global;
    BrowserModel browser;
    InstanceClientStateModel instance;
    MixerModel mixer(nullptr);
    browser.setData(search_result(100, 40));
    const QVariantMap properties{{"globalState", QVariant::fromValue(&global)},
                                 {"browserModel", QVariant::fromValue(&browser)},
                                 {"instanceClientState", QVariant::fromValue(&instance)},
                                 {"mixerModel", QVariant::fromValue(&mixer)}};
    for (auto _ : state) {
        engine.clearComponentCache();
        const auto component = screen.compile();
        std::unique_ptr<QObject> page(component->createWithInitialProperties(properties));
        if (!page) {
            state.SkipWithError(component->errorString().toStdString().c_str());
            break;
        }
        incubation.finish();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    engine.setIncubationController(nullptr);
}
BENCHMARK(BM_BrowserPageCreation)->Unit(benchmark::kMillisecond);

// The shown texts below `item` that crop: sound rows, product tiles and
// eliding labels.
int cropped_texts(QQuickItem* item)
{
    if (!item->isVisible()) {
        return 0;
    }
    const QByteArray type = item->metaObject()->className();
    int count = type.startsWith("SoundItem") || type.startsWith("ProductTile") ||
                (type.startsWith("TarnText") && item->property("elide").toBool());
    for (QQuickItem* child : item->childItems()) {
        count += cropped_texts(child);
    }
    return count;
}

void BM_BrowserRefreshCrops(benchmark::State& state)
{
    bench::qml_page_bench screen("import TarnCore 1.0\nBrowser { width: 1280; height: 426 }\n");
    incubate_all incubation;
    screen.engine.setIncubationController(&incubation);
    GlobalViewStateViewModel global;
    BrowserModel browser;
    InstanceClientStateModel instance;
    MixerModel mixer(nullptr);
    browser.setData(search_result(100, 40));
    const auto component = screen.compile();
    const std::unique_ptr<QObject> page(
        component->createWithInitialProperties({{"globalState", QVariant::fromValue(&global)},
                                                {"browserModel", QVariant::fromValue(&browser)},
                                                {"instanceClientState", QVariant::fromValue(&instance)},
                                                {"mixerModel", QVariant::fromValue(&mixer)}}));
    if (page == nullptr) {
        state.SkipWithError(component->errorString().toStdString().c_str());
        return;
    }
    incubation.finish();
    QCoreApplication::processEvents();
    std::size_t crops = 0;
    std::uint64_t refreshes = 0;
    for (auto _ : state) {
        auto data = search_result(100, 40);
        for (auto& sound : data.sounds.items) {
            sound.name += " " + std::to_string(refreshes);
        }
        for (auto& product : data.filters.products.items) {
            product.name += " " + std::to_string(refreshes);
        }
        const std::size_t before = testing::crop_calls();
        browser.setData(std::move(data));
        QCoreApplication::processEvents();
        crops += testing::crop_calls() - before;
        ++refreshes;
    }
    auto* root = qobject_cast<QQuickItem*>(page.get());
    state.counters["crops_per_refresh"] = static_cast<double>(crops) / static_cast<double>(refreshes);
    state.counters["cropped_texts"] = cropped_texts(root);
    screen.engine.setIncubationController(nullptr);
}
BENCHMARK(BM_BrowserRefreshCrops)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return vq::odr::renderer::bench::run_page_benchmarks(argc, argv);
}
