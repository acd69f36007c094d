// The asset cache behind the screen's host pictures.
//
// BM_DecodePng64: what a request costs that the decoded-picture cache does
// not hold: a 64 x 64 PNG read and decoded from its file.
// BM_DecodedCacheHit: the same request answered by the decoded-picture cache.
// Goal: a hit at least 20 times cheaper than the decode.
// BM_AddToFinished: from addAsset of a 64 x 64 PNG to the finished() of a
// request that waits for it (the file written, recorded, decoded).
// BM_Scan5000: the start-up scan of a folder of 5,000 asset files, awaited
// as a handshake awaits it. Goal: under 1 s.
// BM_EmptyPictureFlood: 1,000,000 pictures of zero bytes sent at once; the
// records accepted, what the process grew by, and the time of the
// handshake's asset list asked for right after, while the writes are queued.
// BM_FifteenDecodesAtOnce/<width>/<height>/<bits>: 15 threads ask at once
// for a PNG of one colour and make the 32-bit copy that the screen's texture
// is: 32-bit pictures each at a size of its own, 2048 x 1024 the largest
// decoded, 4096 x 4096 (64 MiB decoded, a 75 KB file) refused; a 1-bit
// picture of 8192 x 4096 (a 4 KB file, 128 MiB at 32 bits) at its own size.
// The peak the process grew by while they decode, in one run of its own:
// large blocks are mapped and given back whole, so that no earlier run's
// memory is resident already.
// BM_PngTextChunks: a PNG of one pixel with 40 zTXt chunks of 7,900,000
// bytes inflated each (a 308 KB file), decoded once: the peak the process
// grew by, and what it still holds while the cache keeps the picture.
// BM_RemoveAssets: 24,000 assets removed one by one, as the agent sends the
// removals.

#include "board/files/file_helpers.hpp"
#include "display/assets/asset_cache.hpp"
#include "display/assets/testing/png_text_chunks.hpp"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QImageReader>
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using vq::odr::protocol::device_asset_id;

QCoreApplication& application()
{
    // A fixed threshold: every large block is mapped for itself and given
    // back when freed, so that what a run measures is its own.
    static const bool mapped = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
    benchmark::DoNotOptimize(mapped);
    static int argc = 1;
    static char name[6] = "bench";
    static char* argv[2] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    spdlog::set_level(spdlog::level::warn);
    return app;
}

std::filesystem::path temporary_folder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vq-assets-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

struct encoded {
    std::vector<std::byte> bytes;
    AssetCache::checksum_type checksum{};
};

encoded png_of(QImage picture)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    encoded result;
    const auto* begin = reinterpret_cast<const std::byte*>(data.constData());
    result.bytes.assign(begin, begin + data.size());
    const auto digest = vq::stm32mp1::sha256(result.bytes.data(), result.bytes.size());
    std::memcpy(result.checksum.data(), digest.data(), digest.size());
    return result;
}

encoded png64(int seed)
{
    QImage picture(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            picture.setPixel(x, y, qRgba((x * 4 + seed) & 0xFF, y * 4, (x ^ y) & 0xFF, 255));
        }
    }
    return png_of(std::move(picture));
}

void BM_DecodePng64(benchmark::State& state)
{
    application();
    const auto folder = temporary_folder();
    const auto picture = png64(0);
    const auto path = folder / "picture.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(picture.bytes.data()),
                                                static_cast<std::streamsize>(picture.bytes.size()));
    for (auto _ : state) {
        QImageReader reader(QString::fromStdString(path.string()));
        benchmark::DoNotOptimize(reader.read());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DecodePng64);

void BM_DecodedCacheHit(benchmark::State& state)
{
    application();
    const auto folder = temporary_folder();
    {
        AssetCache cache(folder);
        const auto picture = png64(0);
        cache.addAsset(device_asset_id(1), std::span<const std::byte, 32>(picture.checksum), picture.bytes);
        cache.assets();
        cache.loadQImage(device_asset_id(1), {-1, -1});
        for (auto _ : state) {
            benchmark::DoNotOptimize(cache.loadQImage(device_asset_id(1), {-1, -1}));
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DecodedCacheHit);

void BM_AddToFinished(benchmark::State& state)
{
    application();
    const auto folder = temporary_folder();
    {
        AssetCache cache(folder);
        cache.assets();
        std::uint64_t id = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const auto picture = png64(static_cast<int>(id));
            auto request = std::make_shared<QImageFuture>();
            std::mutex mutex;
            std::condition_variable finished;
            bool done = false;
            QObject::connect(request.get(), &QImageFuture::finished, [&] {
                const std::lock_guard lock(mutex);
                done = true;
                finished.notify_one();
            });
            cache.loadQImageAsync(request, device_asset_id(id), {-1, -1});
            state.ResumeTiming();
            cache.addAsset(device_asset_id(id), std::span<const std::byte, 32>(picture.checksum), picture.bytes);
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return done; });
            ++id;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AddToFinished)->Unit(benchmark::kMicrosecond);

void BM_Scan5000(benchmark::State& state)
{
    application();
    const auto folder = temporary_folder();
    for (int i = 0; i < 5000; ++i) {
        const auto digest = vq::stm32mp1::sha256(&i, sizeof i);
        const auto name = vq::stm32mp1::to_hex_string(digest);
        std::ofstream(folder / std::string(name.data(), name.size())) << "asset " << i;
    }
    for (auto _ : state) {
        AssetCache cache(folder);
        benchmark::DoNotOptimize(cache.assets());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Scan5000)->Unit(benchmark::kMillisecond);

std::uint64_t status_kib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            return std::stoull(line.substr(std::strlen(field)));
        }
    }
    return 0;
}

// The largest resident size seen while `work` runs, sampled as often as the
// machine allows.
template <class Work>
std::uint64_t peak_resident_kib(Work work)
{
    std::atomic<bool> done = false;
    std::uint64_t peak = status_kib("VmRSS:");
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak, status_kib("VmRSS:"));
        }
    });
    work();
    done = true;
    sampler.join();
    return peak;
}

void BM_EmptyPictureFlood(benchmark::State& state)
{
    application();
    const auto folder = temporary_folder();
    for (auto _ : state) {
        AssetCache cache(folder);
        cache.assets();
        const std::vector<std::byte> none;
        const AssetCache::checksum_type checksum{};
        const std::uint64_t before = status_kib("VmRSS:");
        for (std::uint64_t id = 0; id < 1'000'000; ++id) {
            cache.addAsset(device_asset_id(id), std::span<const std::byte, 32>(checksum), none);
        }
        const auto asked = std::chrono::steady_clock::now();
        const auto listed = cache.assetsForHandshake();
        const auto answered = std::chrono::steady_clock::now();
        state.counters["accepted"] = static_cast<double>(listed.size());
        state.counters["grown_MiB"] = static_cast<double>(status_kib("VmRSS:") - before) / 1024;
        state.counters["handshake_ms"] = std::chrono::duration<double, std::milli>(answered - asked).count();
        cache.resetAssetFolder(false);
        cache.assets();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EmptyPictureFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FifteenDecodesAtOnce(benchmark::State& state)
{
    application();
    const auto folder = temporary_folder();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const bool mono = state.range(2) == 1;
    {
        AssetCache cache(folder);
        {
            QImage picture(width, height, mono ? QImage::Format_Mono : QImage::Format_ARGB32);
            picture.fill(mono ? Qt::color1 : QColor(10, 200, 30));
            const auto asset = png_of(std::move(picture));
            cache.addAsset(device_asset_id(1), std::span<const std::byte, 32>(asset.checksum), asset.bytes);
            state.counters["png_KiB"] = static_cast<double>(asset.bytes.size()) / 1024;
        }
        cache.assets();
        for (auto _ : state) {
            ::malloc_trim(0);
            const std::uint64_t before = status_kib("VmRSS:");
            std::atomic<int> shown = 0;
            const std::uint64_t peak = peak_resident_kib([&] {
                std::vector<std::thread> requests;
                for (int i = 0; i < 15; ++i) {
                    // 32-bit pictures each at a size of their own: the
                    // decoded-picture cache keeps none of them.
                    const QSize size = mono ? QSize(-1, -1) : QSize(width - i, height);
                    requests.emplace_back([&cache, &shown, size] {
                        const QImage picture = cache.loadQImage(device_asset_id(1), size);
                        const QImage texture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                        shown += texture.isNull() ? 0 : 1;
                    });
                }
                for (auto& request : requests) {
                    request.join();
                }
            });
            state.counters["peak_grown_MiB"] = static_cast<double>(peak - before) / 1024;
            state.counters["shown"] = shown.load();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FifteenDecodesAtOnce)
    ->Args({2048, 1024, 32})
    ->Args({4096, 4096, 32})
    ->Args({8192, 4096, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PngTextChunks(benchmark::State& state)
{
    application();
    const auto folder = temporary_folder();
    {
        AssetCache cache(folder);
        const QByteArray png = vq::odr::renderer::testing::one_pixel_png_with_text(40, 7'900'000);
        const auto* begin = reinterpret_cast<const std::byte*>(png.constData());
        const auto digest = vq::stm32mp1::sha256(begin, static_cast<std::size_t>(png.size()));
        AssetCache::checksum_type checksum{};
        std::memcpy(checksum.data(), digest.data(), digest.size());
        cache.addAsset(device_asset_id(1), std::span<const std::byte, 32>(checksum),
                       std::span<const std::byte>(begin, static_cast<std::size_t>(png.size())));
        cache.assets();
        state.counters["png_KiB"] = static_cast<double>(png.size()) / 1024;
        for (auto _ : state) {
            ::malloc_trim(0);
            const std::uint64_t before = status_kib("VmRSS:");
            const std::uint64_t peak =
                peak_resident_kib([&] { benchmark::DoNotOptimize(cache.loadQImage(device_asset_id(1), {-1, -1})); });
            ::malloc_trim(0);
            state.counters["peak_grown_MiB"] = static_cast<double>(peak - before) / 1024;
            state.counters["held_MiB"] = static_cast<double>(status_kib("VmRSS:") - before) / 1024;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PngTextChunks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RemoveAssets(benchmark::State& state)
{
    application();
    const auto folder = temporary_folder();
    constexpr std::uint64_t count = 24'000;
    for (auto _ : state) {
        state.PauseTiming();
        {
            AssetCache cache(folder);
            const std::vector<std::byte> byte{std::byte{1}};
            for (std::uint64_t id = 0; id < count; ++id) {
                AssetCache::checksum_type checksum{};
                std::memcpy(checksum.data(), &id, sizeof id);
                cache.addAsset(device_asset_id(id), std::span<const std::byte, 32>(checksum), byte);
            }
            cache.assets();
            state.ResumeTiming();
            for (std::uint64_t id = 0; id < count; ++id) {
                cache.removeAsset(device_asset_id(id));
            }
            state.PauseTiming();
            cache.assets();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RemoveAssets)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
