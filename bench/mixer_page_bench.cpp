// The mixer page (GenericDaw, both views) as its deferred loader makes it,
// fed by a mixer of eight named audio channels; software renderer, offscreen.
//
// BM_MixerPageCompileAndCreate: one iteration compiles every QML file of the
// page anew (the engine's component cache cleared, as on the device, which
// ships no compiled QML) and makes the page. BM_MixerPageCreate: made from
// the compiled component. Goal: the page is made within its loader's 200 ms
// stagger slot on the CI machine.

#include "qml_page_bench.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"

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
        for (int i = 0; i < MixerModel::channel_count; ++i) {
            model.setChannelType(i, MixerChannel::Audio);
            model.setChannelName(i, "Track");
            model.setChannelVolumeLabel(i, "0.0 dB");
            model.setChannelPanLabel(i, "C");
        }
    }

    QVariantMap properties()
    {
        return {{"mixerModel", QVariant::fromValue(&model)}, {"touchState", QVariant::fromValue(&touches)}};
    }

    bench::qml_page_bench screen{page_qml};
    MixerModel model{nullptr};
    ErpTouchStateViewModel touches;
};

void BM_MixerPageCompileAndCreate(benchmark::State& state)
{
    mixer_page_fixture fixture;
    fixture.screen.compile_and_create(state, fixture.properties());
}
BENCHMARK(BM_MixerPageCompileAndCreate)->Unit(benchmark::kMillisecond);

void BM_MixerPageCreate(benchmark::State& state)
{
    mixer_page_fixture fixture;
    fixture.screen.create(state, fixture.properties());
}
BENCHMARK(BM_MixerPageCreate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return vq::odr::renderer::bench::run_page_benchmarks(argc, argv);
}
