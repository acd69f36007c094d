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

#include "board/files/file_helpers.hpp"
#include "display/assets/asset_cache.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using vq::odr::protocol::device_asset_id;

QCoreApplication& application()
{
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

encoded png64(int seed)
{
    QImage picture(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            picture.setPixel(x, y, qRgba((x * 4 + seed) & 0xFF, y * 4, (x ^ y) & 0xFF, 255));
        }
    }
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

}  // namespace

BENCHMARK_MAIN();
