// The tempo page as its deferred loader makes it, fed by the display model's
// tempo view model; software renderer, offscreen.
//
// BM_TempoPageCompileAndCreate: one iteration compiles every QML file of the
// page anew (the engine's component cache cleared, as on the device, which
// ships no compiled QML) and makes the page. BM_TempoPageCreate: made from
// the compiled component. Goal: the page is made within its loader's 200 ms
// stagger slot on the CI machine.

#include "qml_page_bench.hpp"
#include "qml/screen/device_display_model.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vq::odr::renderer;

constexpr const char* page_qml = R"(
import QtQuick
import TarnCore 1.0
TempoConfig { width: 1280; height: 426 }
)";

struct tempo_page_fixture {
    QVariantMap properties() { return {{"tempoConfigModel", QVariant::fromValue(display.tempoConfigModel())}}; }

    bench::qml_page_bench screen{page_qml};
    DeviceDisplayModel display{std::make_shared<DeviceInfoModel>("2.0.7", "1.3.0", "2.0.3", "K61", "K61SI")};
};

void BM_TempoPageCompileAndCreate(benchmark::State& state)
{
    tempo_page_fixture fixture;
    fixture.screen.compile_and_create(state, fixture.properties());
}
BENCHMARK(BM_TempoPageCompileAndCreate)->Unit(benchmark::kMillisecond);

void BM_TempoPageCreate(benchmark::State& state)
{
    tempo_page_fixture fixture;
    fixture.screen.create(state, fixture.properties());
}
BENCHMARK(BM_TempoPageCreate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return vq::odr::renderer::bench::run_page_benchmarks(argc, argv);
}
