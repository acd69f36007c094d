// The screen's custom Qt Quick items in the scene graph's synchronisation
// step, called directly (no window, pixel ratio 1).
//
// BM_EightUnipolarDials: eight 96-unit dials whose positions all move every
// frame, each rebuilding its whole arc. BM_EightBipolarDials: eight bipolar
// dials moving right of the middle, each rebuilding its right half only.
// BM_LargestDial: one dial large enough for the most segments an arc has.
// Goal: eight dials well under a tenth of a 60 Hz frame (1,667 us per frame),
// at most 816 vertices and three sine/cosine pairs per arc.
// BM_PowerButtonToggle: a power button switched on or off and synchronised;
// goal one pass over its solid vertices and no allocation.
//
// One iteration is one frame. Counters: "vertices_per_arc" (the largest
// rebuilt arc of the last frame); "sincos_pairs_per_arc": the sine/cosine
// pairs the arc routine evaluated in one more frame, counted, per arc it
// rebuilt (one for the start direction and one per coloured part);
// "left_halves_rebuilt" (bipolar, over a checked frame; goal 0);
// "allocations_per_toggle", "solid_vertices".

#include "allocation_counter.hpp"
#include "qml/items/arc_geometry.hpp"
#include "qml/items/dial.hpp"
#include "qml/items/power_button.hpp"

#include <QGuiApplication>
#include <QSGGeometryNode>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace vq::odr::renderer;

template <class Item>
class Painted : public Item {
public:
    QSGNode* paint(QSGNode* oldNode) { return this->updatePaintNode(oldNode, nullptr); }
};

QSGGeometry& arcGeometry(QSGNode* root, int which)
{
    QSGNode* node = which == 0 ? root->firstChild() : root->firstChild()->nextSibling();
    return *static_cast<QSGGeometryNode*>(node)->geometry();
}

// Dials whose positions move every frame, from `from` over `span`.
class DialFrame {
public:
    DialFrame(std::size_t count, double side, bool bipolar, double from, double span)
        : dials_(count), trees_(count), bipolar_(bipolar), from_(from), span_(span)
    {
        for (std::size_t i = 0; i < count; ++i) {
            dials_[i].setSize({side, side});
            dials_[i].setThickness(4);
            dials_[i].setBipolar(bipolar);
            dials_[i].setPosition(from);
            trees_[i].reset(dials_[i].paint(nullptr));
        }
    }

    void frame()
    {
        for (std::size_t i = 0; i < dials_.size(); ++i) {
            const double step = 0.013 * static_cast<double>(frames_) + 0.1 * static_cast<double>(i);
            dials_[i].setPosition(from_ + std::fmod(step, span_));
            dials_[i].paint(trees_[i].get());
        }
        ++frames_;
    }

    int largestArc(int which)
    {
        int largest = 0;
        for (auto& tree : trees_)
            largest = std::max(largest, arcGeometry(tree.get(), which).vertexCount());
        return largest;
    }

    // How many arcs (the first or, with `which` 1, the second of each dial)
    // were rebuilt in one more frame: a rebuilt arc overwrites the mark in
    // its first vertex. Without `which`, the arcs of both kinds.
    int rebuiltInAFrame(std::optional<int> which = std::nullopt)
    {
        const int arcs = bipolar_ ? 2 : 1;
        const auto counted = [&](int arc) { return !which || *which == arc; };
        for (auto& tree : trees_)
            for (int arc = 0; arc < arcs; ++arc)
                if (counted(arc))
                    arcGeometry(tree.get(), arc).vertexDataAsColoredPoint2D()[0].x = -99;
        frame();
        int rebuilt = 0;
        for (auto& tree : trees_)
            for (int arc = 0; arc < arcs; ++arc)
                if (counted(arc))
                    rebuilt += arcGeometry(tree.get(), arc).vertexDataAsColoredPoint2D()[0].x != -99 ? 1 : 0;
        return rebuilt;
    }

private:
    std::vector<Painted<Dial>> dials_;
    std::vector<std::unique_ptr<QSGNode>> trees_;
    bool bipolar_;
    double from_;
    double span_;
    std::int64_t frames_ = 0;
};

void runDials(benchmark::State& state, std::size_t count, double side, bool bipolar, double from, double span)
{
    DialFrame dials(count, side, bipolar, from, span);
    for (auto _ : state)
        dials.frame();
    state.counters["vertices_per_arc"] = dials.largestArc(bipolar ? 1 : 0);
    const std::uint64_t evaluated = arcDirectionsEvaluated();
    const int rebuilt = dials.rebuiltInAFrame();
    state.counters["sincos_pairs_per_arc"] =
        static_cast<double>(arcDirectionsEvaluated() - evaluated) / std::max(rebuilt, 1);
    if (bipolar)
        state.counters["left_halves_rebuilt"] = dials.rebuiltInAFrame(0);
}

void BM_EightUnipolarDials(benchmark::State& state)
{
    runDials(state, 8, 96, false, 0.05, 0.9);
}
BENCHMARK(BM_EightUnipolarDials)->Unit(benchmark::kMicrosecond);

void BM_EightBipolarDials(benchmark::State& state)
{
    // Right of the middle.
    runDials(state, 8, 96, true, 0.55, 0.4);
}
BENCHMARK(BM_EightBipolarDials)->Unit(benchmark::kMicrosecond);

void BM_LargestDial(benchmark::State& state)
{
    // Both parts of the arc at 100 segments.
    runDials(state, 1, 480, false, 0.3, 0.4);
}
BENCHMARK(BM_LargestDial)->Unit(benchmark::kMicrosecond);

void BM_PowerButtonToggle(benchmark::State& state)
{
    Painted<PowerButton> button;
    button.setSize({42, 42});
    button.setThickness(3);
    std::unique_ptr<QSGNode> tree(button.paint(nullptr));
    QSGGeometry& geometry = *static_cast<QSGGeometryNode*>(tree->firstChild())->geometry();
    const void* vertices = geometry.vertexData();
    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        button.setOn(!button.on());
        button.paint(tree.get());
    }
    const std::uint64_t allocations = vq::bench::allocation_count() - before;
    if (geometry.vertexData() != vertices)
        state.SkipWithError("the vertices were reallocated");
    const QSGGeometry::ColoredPoint2D* points = geometry.vertexDataAsColoredPoint2D();
    state.counters["solid_vertices"] = static_cast<double>(
        std::count_if(points, points + geometry.vertexCount(), [](const auto& point) { return point.a != 0; }));
    state.counters["allocations_per_toggle"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["counts_c_heap"] = vq::bench::counts_c_heap() ? 1 : 0;
}
BENCHMARK(BM_PowerButtonToggle)->Unit(benchmark::kNanosecond);

}  // namespace

// The items need the GUI application (its pixel ratio), which must end
// before static objects do.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
