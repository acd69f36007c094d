// The string cropper with the screen's face (Roboto Regular, 14 px) on
// labels of 10 to 40 characters.
//
// BM_CropMiss: a label not cropped before for its font and width.
// BM_CropHit: a label cropped before. BM_CropFastPath: a label shorter than
// the length that always fits. Goal: the fast path at least 20 times cheaper
// than a miss.
// BM_CropTrim: the call that reaches 16,384 results and frees the 128 least
// recently used (the spike), timed alone.
// BM_CropLongName: a name of 24,000 characters (words of the labels, a
// number at the end) not cropped before, as a host may send one. Goal: under
// 1 ms. BM_CropLongCjkName: the same with words of CJK ideographs (20,902 of
// them, in turn), past Latin-1. Goal: under 1 ms, as the Latin name.
// BM_CropZeroAdvances: the crop of 32,000 characters with generated metrics
// in which most of them have no advance (the fuzz target's seed
// zero_advances), all cut at the end; linear: a few times the Latin name.
// BM_CropCombiningMarks/<marks>: a label that nearly fills the width with
// that many combining marks after it, each name new; counter "shown_us": the
// layout of the crop's result, as the label lays it out. Goal: the crop and
// its layout within a few milliseconds together, a million marks costing no
// more than 24,000.
// Counter "allocations_per_miss" of BM_CropMiss: heap allocations of a
// miss, a kept result included (a full cache holds 16,384 results).
// Counter "full_cache_bytes" of BM_CropTrim: the heap that a cache holding
// 16,383 results takes. BM_CropLongNamesHeld: what long names leave held
// (goal: within the cache's 4 MiB of texts and the nodes of its results).

#include "allocation_counter.hpp"
#include "heap_in_use.hpp"
#include "display/cropper/qml_string_cropper.hpp"
#include "display/cropper/testing/generated_metrics.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using vq::bench::heap_in_use;

QFont& screen_font()
{
    static QFont font = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"));
        QFont chosen(id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QStringLiteral("DejaVu Sans"));
        chosen.setPixelSize(14);
        return chosen;
    }();
    return font;
}

const std::vector<QString>& words()
{
    static const std::vector<QString> list{
        QStringLiteral("Violoncello"), QStringLiteral("Feedback"), QStringLiteral("Delay"), QStringLiteral("Warm"),
        QStringLiteral("Tube"), QStringLiteral("Drive"), QStringLiteral("Sustain"), QStringLiteral("Ensemble"),
        QStringLiteral("Pizzicato"), QStringLiteral("Resonance"), QStringLiteral("Strings"), QStringLiteral("Pad")};
    return list;
}

// A label of 10 to 40 characters, different for each n.
QString label(std::uint64_t n)
{
    QString text;
    std::uint64_t rest = n;
    while (text.size() < 10 + static_cast<qsizetype>(n % 31)) {
        text += words()[rest % words().size()] + QLatin1Char(' ');
        rest = rest / words().size() + 7;
    }
    return text + QString::number(n);
}

constexpr int width = 90;

void BM_CropMiss(benchmark::State& state)
{
    const QFont& font = screen_font();
    std::optional<QMLStringCropper> cropper(std::in_place);
    std::uint64_t n = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const QString text = label(n++);
        const auto before = vq::bench::allocation_count();
        benchmark::DoNotOptimize(cropper->cropString(text, font, width));
        allocations += vq::bench::allocation_count() - before;
        // No trim inside the measurement.
        if (cropper->engine().cropResultCount() + 1 >= CropEngine::result_limit) {
            state.PauseTiming();
            cropper.emplace();
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_miss"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::uint64_t>(n, 1));
}
BENCHMARK(BM_CropMiss);

// Names of 24,000 characters, each new (a number at the end); too long for
// the cache to keep. Counter "first_us": the first name, whose characters
// the font is asked for.
void crop_long_names(benchmark::State& state, const QString& name)
{
    const QFont& font = screen_font();
    QMLStringCropper cropper;
    std::uint64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString text = name.first(24'000 - 8) + QString::number(n++).rightJustified(8, u'0');
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cropper.cropString(text, font, width));
        if (n == 1) {
            state.counters["first_us"] = std::chrono::duration<double, std::micro>(
                                             std::chrono::steady_clock::now() - start)
                                             .count();
        }
    }
    if (cropper.engine().cropResultCount() != 0) {
        state.SkipWithError("a long name was kept");
    }
}

void BM_CropLongName(benchmark::State& state)
{
    QString name;
    for (std::size_t n = 0; name.size() < 24'000; ++n) {
        name += words()[n % words().size()] + QLatin1Char(' ');
    }
    crop_long_names(state, name);
}
BENCHMARK(BM_CropLongName)->Unit(benchmark::kMicrosecond);

// Words of two to four ideographs of the CJK Unified Ideographs block, the
// block's characters in a stride that meets all of them.
void BM_CropLongCjkName(benchmark::State& state)
{
    constexpr char16_t first = 0x4E00;
    constexpr std::size_t ideographs = 20'902;
    QString name;
    for (std::size_t n = 0; name.size() < 24'000;) {
        for (std::size_t k = 0; k < 2 + n % 3; ++k, ++n) {
            name += QChar(static_cast<char16_t>(first + n * 37 % ideographs));
        }
        name += QLatin1Char(' ');
    }
    crop_long_names(state, name);
}
BENCHMARK(BM_CropLongCjkName)->Unit(benchmark::kMicrosecond);

void BM_CropZeroAdvances(benchmark::State& state)
{
    const QMLStringCropper cropper;
    const vq::odr::renderer::testing::GeneratedMetrics metrics;
    // 'D', 'I', 'N' and 'S' are 3 pixels wide, '2' and '7' none.
    const QString name = QStringLiteral("DINS") + QStringLiteral("27").repeated(15'998);
    for (auto _ : state) {
        benchmark::DoNotOptimize(abbreviateToWidth(name, metrics, cropper.engine().groups(), 10));
    }
}
BENCHMARK(BM_CropZeroAdvances)->Unit(benchmark::kMicrosecond);

void BM_CropCombiningMarks(benchmark::State& state)
{
    const QFont& font = screen_font();
    const QFontMetricsF metrics(font);
    // The letters' advances within an average character of the width, where
    // only a layout decides.
    QString name;
    for (const QChar letter : QStringLiteral("Violoncello Feedback")) {
        if (metrics.horizontalAdvance(name + letter) > width - metrics.averageCharWidth() / 2) {
            break;
        }
        name += letter;
    }
    for (std::int64_t k = 0; k < state.range(0); ++k) {
        name += QChar(static_cast<char16_t>(0x0300 + k % 0x70));
    }
    QMLStringCropper cropper;
    double shown = 0;
    std::uint64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        name[0] = QChar(static_cast<char16_t>(u'A' + n++ % 26));
        state.ResumeTiming();
        const QString cropped = cropper.cropString(name, font, width);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(metrics.boundingRect(cropped));
        shown += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["shown_us"] = shown / static_cast<double>(std::max<std::uint64_t>(n, 1));
}
BENCHMARK(BM_CropCombiningMarks)->Arg(24'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_CropHit(benchmark::State& state)
{
    const QFont& font = screen_font();
    QMLStringCropper cropper;
    std::vector<QString> labels;
    for (std::uint64_t n = 0; n < 256; ++n) {
        labels.push_back(label(n));
        cropper.cropString(labels.back(), font, width);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cropper.cropString(labels[i++ % labels.size()], font, width));
    }
}
BENCHMARK(BM_CropHit);

void BM_CropFastPath(benchmark::State& state)
{
    const QFont& font = screen_font();
    QMLStringCropper cropper;
    const QString shortText = QStringLiteral("Pad");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cropper.cropString(shortText, font, 400));
    }
}
BENCHMARK(BM_CropFastPath);

void BM_CropTrim(benchmark::State& state)
{
    const QFont& font = screen_font();
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t empty = heap_in_use();
        std::optional<QMLStringCropper> cropper(std::in_place);
        std::uint64_t n = 0;
        while (cropper->engine().cropResultCount() + 1 < CropEngine::result_limit) {
            cropper->cropString(label(n++), font, width);
        }
        state.counters["full_cache_bytes"] = static_cast<double>(heap_in_use() - empty);
        const QString last = label(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(cropper->cropString(last, font, width));
        state.PauseTiming();
        if (cropper->engine().cropResultCount() != CropEngine::results_kept) {
            state.SkipWithError("no trim");
        }
        // The cache goes outside the measurement.
        cropper.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CropTrim)->Iterations(3)->Unit(benchmark::kMicrosecond);

// Distinct host names of 10,000 or 100,000 characters (2,000 or 200 of
// them): counter "held_bytes", the heap that the cropper holds after them.
void BM_CropLongNamesHeld(benchmark::State& state)
{
    const QFont& font = screen_font();
    const auto length = static_cast<qsizetype>(state.range(0));
    const int names = length > 10'000 ? 200 : 2'000;
    QString name;
    for (std::size_t n = 0; name.size() < length; ++n) {
        name += words()[n % words().size()] + QLatin1Char(' ');
    }
    name.truncate(length - 8);
    for (auto _ : state) {
        const std::size_t empty = heap_in_use();
        std::optional<QMLStringCropper> cropper(std::in_place);
        for (int n = 0; n < names; ++n) {
            cropper->cropString(name + QString::number(n).rightJustified(8, u'0'), font, width);
        }
        state.counters["held_bytes"] = static_cast<double>(heap_in_use() - empty);
        state.PauseTiming();
        cropper.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CropLongNamesHeld)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The fonts need the GUI application, which must end before static objects do.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
