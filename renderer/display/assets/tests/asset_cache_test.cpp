#include "display/assets/asset_cache.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "display/assets/tests/asset_pictures.hpp"
#include "vqcore/board_root.hpp"
#include "vqcore/testing/eventually.hpp"

#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace vq::odr::renderer {
namespace {

using protocol::device_asset_id;
using testing::encoded_asset;
using stm32mp1::to_hex_string;
using testing::picture_asset;
using testing::text_asset;
using ::testing::ElementsAre;

std::filesystem::path folder()
{
    return AssetCache::assetFolder();
}

void write(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::size_t count_lines(const vq::testing::log_capture& log, const std::string& text)
{
    const auto lines = log.lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The headers of a 24-bit BMP file of this size, without its pixels.
std::vector<std::byte> bmp_header(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::byte> bytes;
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<std::byte>(value >> (8 * i)));
        }
    };
    bytes.push_back(std::byte{'B'});
    bytes.push_back(std::byte{'M'});
    put(54 + width * height * 3, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(width * height * 3, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    return bytes;
}

class AssetCacheTest : public os::testing::board_test {
protected:
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    vq::testing::log_capture log;
};

TEST_F(AssetCacheTest, TheScanRecordsChecksumNamedFilesInListingOrderAndSkipsTheRest)
{
    const auto lower = text_asset("lower");
    const auto upper = text_asset("upper");
    const auto withExtension = text_asset("with extension");
    const auto unfinished = text_asset("unfinished");
    std::string upperName = to_hex_string(upper.checksum);
    std::transform(upperName.begin(), upperName.end(), upperName.begin(), ::toupper);
    write(folder() / to_hex_string(lower.checksum), "lower");
    write(folder() / upperName, "upper");
    write(folder() / (to_hex_string(withExtension.checksum) + ".png"), "with extension");
    write(folder() / (to_hex_string(unfinished.checksum) + ".temp"), "unfinished");
    write(folder() / "notes.txt", "text");
    write(folder() / std::string(63, 'a'), "short");
    write(folder() / std::string(65, 'a'), "long");
    std::filesystem::create_directories(folder() / std::string(64, 'b'));

    // What the folder lists, in its order: the ids follow it.
    std::vector<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        const std::string file = entry.path().filename().string();
        if (file == to_hex_string(lower.checksum)) {
            expected.push_back("lower");
        } else if (file == upperName) {
            expected.push_back("upper");
        } else if (file.ends_with(".png")) {
            expected.push_back("with extension");
        }
    }

    AssetCache cache;
    const auto assets = cache.assets();
    ASSERT_EQ(assets.size(), 3u);
    for (std::size_t id = 0; id < assets.size(); ++id) {
        const auto asset = text_asset(expected[id]);
        EXPECT_EQ(assets[id].checksum, asset.checksum) << expected[id];
        EXPECT_EQ(assets[id].size, expected[id].size());
    }
    EXPECT_EQ(count_lines(log, "file name not a sha256 checksum"), 3u);
    EXPECT_FALSE(std::filesystem::exists(folder() / (to_hex_string(unfinished.checksum) + ".temp")));
    EXPECT_TRUE(std::filesystem::is_directory(folder() / std::string(64, 'b')));
}

TEST_F(AssetCacheTest, ResetOnStartEmptiesTheFolderFirst)
{
    const auto kept = text_asset("kept");
    write(folder() / to_hex_string(kept.checksum), "kept");
    std::filesystem::create_directories(folder() / "sub" / "deeper");
    ::setenv("TARN_RESET_ASSETS", "1", 1);
    AssetCache cache;
    ::unsetenv("TARN_RESET_ASSETS");
    EXPECT_TRUE(cache.assets().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(AssetCacheTest, AWriteStoresTheBytesUnderTheirChecksumAndAReplacedRecordKeepsItsId)
{
    const auto first = text_asset("first bytes");
    const auto second = text_asset("second, longer bytes");
    AssetCache cache;
    cache.addAsset(device_asset_id(7), first.sum(), first.bytes);
    cache.addAsset(device_asset_id(3), first.sum(), first.bytes);
    ASSERT_EQ(cache.assets().size(), 2u);
    EXPECT_EQ(read(folder() / to_hex_string(first.checksum)), "first bytes");

    cache.addAsset(device_asset_id(7), second.sum(), second.bytes);
    const auto assets = cache.assets();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[1].checksum, second.checksum);
    EXPECT_EQ(assets[1].size, second.bytes.size());
    EXPECT_TRUE(std::filesystem::exists(folder() / to_hex_string(first.checksum)));
    EXPECT_FALSE(std::filesystem::exists(folder() / (to_hex_string(second.checksum) + ".temp")));

    // An unknown id: nothing happens.
    cache.removeAsset(device_asset_id(42));
    EXPECT_EQ(cache.assets().size(), 2u);
    EXPECT_EQ(count_lines(log, "removing file"), 0u);
}

TEST_F(AssetCacheTest, TheListedAssetsTakeTheIdsTheHostGivesThemInListOrder)
{
    const auto red = picture_asset(Qt::red);
    const auto blue = picture_asset(Qt::blue);
    AssetCache cache;
    cache.addAsset(device_asset_id(9), red.sum(), red.bytes);
    cache.addAsset(device_asset_id(4), blue.sum(), blue.bytes);
    EXPECT_EQ(cache.assets().size(), 2u);
    EXPECT_EQ(cache.loadQImage(device_asset_id(9), {}).pixelColor(0, 0), QColor(Qt::red));
    const auto listed = cache.assetsForHandshake();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].checksum, blue.checksum);
    EXPECT_EQ(cache.loadQImage(device_asset_id(0), {}).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(cache.loadQImage(device_asset_id(1), {}).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(cache.loadQImage(device_asset_id(9), {}).isNull());
}

TEST_F(AssetCacheTest, ARemovalKeepsAFileThatAnotherRecordNames)
{
    const auto shared = text_asset("shared");
    AssetCache cache;
    cache.addAsset(device_asset_id(1), shared.sum(), shared.bytes);
    cache.addAsset(device_asset_id(2), shared.sum(), shared.bytes);
    cache.removeAsset(device_asset_id(1));
    ASSERT_EQ(cache.assets().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder() / to_hex_string(shared.checksum)));
    cache.removeAsset(device_asset_id(2));
    EXPECT_TRUE(cache.assets().empty());
    EXPECT_FALSE(std::filesystem::exists(folder() / to_hex_string(shared.checksum)));
}

TEST_F(AssetCacheTest, AResetForgetsRecordsAndDecodedPictures)
{
    const auto red = picture_asset(Qt::red);
    AssetCache cache;
    cache.addAsset(device_asset_id(1), red.sum(), red.bytes);
    ASSERT_EQ(cache.assets().size(), 1u);
    EXPECT_FALSE(cache.loadQImage(device_asset_id(1), {}).isNull());
    cache.resetAssetFolder(false);
    EXPECT_TRUE(cache.assets().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
    EXPECT_TRUE(cache.loadQImage(device_asset_id(1), {}).isNull());
}

TEST_F(AssetCacheTest, OneWriteServesTwoWaitingRequestsInOrder)
{
    const auto red = picture_asset(Qt::red, 8, 4);
    AssetCache cache;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> served;
    auto request = [&](const char* label, QSize size) {
        auto future = std::make_shared<QImageFuture>();
        QObject::connect(future.get(), &QImageFuture::finished, [&, label, raw = future.get()] {
            const std::lock_guard lock(mutex);
            served.push_back(std::string(label) + " " + std::to_string(raw->image.width()) + "x" +
                             std::to_string(raw->image.height()));
            changed.notify_all();
        });
        cache.loadQImageAsync(future, device_asset_id(5), size);
        return future;
    };
    const auto first = request("first", {-1, -1});
    const auto second = request("second", {100, 50});
    EXPECT_TRUE(served.empty());
    cache.addAsset(device_asset_id(5), red.sum(), red.bytes);
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return served.size() == 2; });
    EXPECT_THAT(served, ElementsAre("first 8x4", "second 100x50"));
    EXPECT_EQ(count_lines(log, "waiting for 5"), 2u);
}

TEST_F(AssetCacheTest, AFailedWriteChangesNoRecordAndCancelsItsRequests)
{
    const auto old = text_asset("old");
    const auto blocked = text_asset("blocked");
    // A folder in the file's place: the rename over it fails.
    std::filesystem::create_directories(folder() / to_hex_string(blocked.checksum) / "inside");
    AssetCache cache;
    cache.addAsset(device_asset_id(4), old.sum(), old.bytes);
    auto future = std::make_shared<QImageFuture>();
    bool cancelled = false;
    QObject::connect(future.get(), &QImageFuture::cancelled, [&] { cancelled = true; });
    cache.loadQImageAsync(future, device_asset_id(9), {});
    cache.addAsset(device_asset_id(4), blocked.sum(), blocked.bytes);
    cache.addAsset(device_asset_id(9), blocked.sum(), blocked.bytes);
    const auto assets = cache.assets();
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].checksum, old.checksum);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(count_lines(log, "failure writing to disk"), 2u);
}

TEST_F(AssetCacheTest, TheCacheHoldsNoMoreThanItsSpace)
{
    const auto first = text_asset(std::string(600, 'a'));
    const auto second = text_asset(std::string(500, 'b'));
    AssetCache cache;
    cache.setSpace(1000);
    cache.addAsset(device_asset_id(1), first.sum(), first.bytes);
    cache.addAsset(device_asset_id(2), second.sum(), second.bytes);
    EXPECT_EQ(cache.assets().size(), 1u);
    EXPECT_TRUE(log.contains("no room for asset 2 of 500 bytes (600 of 1000 bytes in use)"));
    EXPECT_FALSE(std::filesystem::exists(folder() / to_hex_string(second.checksum)));
    // Replacing a record makes room for its own new bytes.
    cache.addAsset(device_asset_id(1), second.sum(), second.bytes);
    cache.addAsset(device_asset_id(2), first.sum(), first.bytes);
    EXPECT_EQ(cache.assets().size(), 1u);
    cache.removeAsset(device_asset_id(1));
    cache.addAsset(device_asset_id(2), first.sum(), first.bytes);
    EXPECT_EQ(cache.assets().size(), 1u);
}

// The agent may send pictures faster than they are written: what would not
// fit is refused as it comes, before its bytes are copied into the queue.
TEST_F(AssetCacheTest, QueuedWritesCountAgainstTheSpaceWhenAnAssetComes)
{
    AssetCache cache;
    cache.setSpace(1'000'000);
    std::vector<encoded_asset> assets;
    for (char fill = 'a'; fill < 'a' + 20; ++fill) {
        assets.push_back(text_asset(std::string(400'000, fill)));
    }
    for (std::uint64_t id = 0; id < assets.size(); ++id) {
        cache.addAsset(device_asset_id(id), assets[id].sum(), assets[id].bytes);
    }
    // Refused at once, not when the file thread comes to them.
    EXPECT_EQ(count_lines(log, "no room for asset"), 18u);
    EXPECT_TRUE(log.contains("no room for asset 2 of 400000 bytes (800000 of 1000000 bytes in use)"));
    EXPECT_EQ(cache.assets().size(), 2u);
    EXPECT_EQ(count_lines(log, "no room for asset"), 18u);

    // A queued removal and a queued reset make room for what follows them.
    cache.removeAsset(device_asset_id(0));
    cache.addAsset(device_asset_id(5), assets[5].sum(), assets[5].bytes);
    cache.resetAssetFolder(false);
    cache.addAsset(device_asset_id(6), assets[6].sum(), assets[6].bytes);
    EXPECT_EQ(count_lines(log, "no room for asset"), 18u);
    const auto kept = cache.assets();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].checksum, assets[6].checksum);
}

TEST_F(AssetCacheTest, DecodedPicturesAreKeyedBySizeAndTheOldestIsDecodedAgainOnceFull)
{
    AssetCache cache;
    std::vector<encoded_asset> pictures;
    for (int i = 0; i < 65; ++i) {
        pictures.push_back(picture_asset(QColor(i, 0, 0)));
        cache.addAsset(device_asset_id(static_cast<std::uint64_t>(i)), pictures.back().sum(),
                       pictures.back().bytes);
    }
    cache.assets();
    auto decodes = [&] { return count_lines(log, "loading asset: " + folder().string()); };
    const QImage own = cache.loadQImage(device_asset_id(0), {-1, -1});
    EXPECT_EQ(own.size(), QSize(16, 16));
    EXPECT_EQ(cache.loadQImage(device_asset_id(0), {100, 50}).size(), QSize(100, 50));
    cache.loadQImage(device_asset_id(0), {-1, -1});
    EXPECT_EQ(decodes(), 2u);
    for (int i = 1; i < 64; ++i) {
        cache.loadQImage(device_asset_id(static_cast<std::uint64_t>(i)), {-1, -1});
    }
    EXPECT_EQ(decodes(), 65u);
    // (0, own size) was used last before the 63 others; (0, 100x50) fell out.
    cache.loadQImage(device_asset_id(0), {-1, -1});
    EXPECT_EQ(decodes(), 65u);
    cache.loadQImage(device_asset_id(0), {100, 50});
    EXPECT_EQ(decodes(), 66u);
}

TEST_F(AssetCacheTest, LargePicturesAreDecodedEveryTime)
{
    const auto large = picture_asset(Qt::blue, 128, 128);
    const auto small = picture_asset(Qt::blue, 127, 128);
    AssetCache cache;
    cache.addAsset(device_asset_id(1), large.sum(), large.bytes);
    cache.addAsset(device_asset_id(2), small.sum(), small.bytes);
    cache.assets();
    for (int i = 0; i < 2; ++i) {
        cache.loadQImage(device_asset_id(1), {128, 128});
        cache.loadQImage(device_asset_id(2), {127, 128});
    }
    EXPECT_EQ(count_lines(log, "loading asset: " + (folder() / to_hex_string(large.checksum)).string()), 2u);
    EXPECT_EQ(count_lines(log, "loading asset: " + (folder() / to_hex_string(small.checksum)).string()), 1u);
}

TEST_F(AssetCacheTest, UndecodableAndAbsurdPicturesGiveANullPictureWithWarnings)
{
    const auto garbage = text_asset("not a picture at all");
    // A header announcing a picture of 8000 x 8000: refused before anything is allocated.
    const auto huge = testing::asset_of(bmp_header(8000, 8000));
    AssetCache cache;
    cache.addAsset(device_asset_id(1), garbage.sum(), garbage.bytes);
    cache.addAsset(device_asset_id(2), huge.sum(), huge.bytes);
    cache.assets();
    EXPECT_TRUE(cache.loadQImage(device_asset_id(1), {}).isNull());
    EXPECT_TRUE(log.contains("AssetCache::loadQImage: cannot read image 1 " + to_hex_string(garbage.checksum)));
    EXPECT_TRUE(log.contains("AssetCache::loadQImage: QImageReader gives: "));
    EXPECT_TRUE(cache.loadQImage(device_asset_id(2), {}).isNull());
    EXPECT_TRUE(log.contains("asset 2 is 8000x8000"));
    // An unknown id is no error.
    log.clear();
    EXPECT_TRUE(cache.loadQImage(device_asset_id(3), {}).isNull());
    EXPECT_FALSE(log.contains("cannot read"));
}

// A re-added id shows its new bytes, also where its old picture was decoded.
TEST_F(AssetCacheTest, AReAddedIdShowsItsNewPicture)
{
    const auto red = picture_asset(Qt::red);
    const auto blue = picture_asset(Qt::blue);
    AssetCache cache;
    cache.addAsset(device_asset_id(1), red.sum(), red.bytes);
    cache.assets();
    EXPECT_EQ(cache.loadQImage(device_asset_id(1), {}).pixelColor(0, 0), QColor(Qt::red));
    cache.addAsset(device_asset_id(1), blue.sum(), blue.bytes);
    cache.assets();
    EXPECT_EQ(cache.loadQImage(device_asset_id(1), {}).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(std::filesystem::exists(folder() / to_hex_string(red.checksum)));
}

// A folder that cannot be made or read leaves a cache without assets whose
// writes fail with their error line: nothing is thrown at the agent's or the
// GUI thread.
TEST_F(AssetCacheTest, AFolderThatCannotBeMadeGivesErrorLinesNotExceptions)
{
    const auto blocker = folder().parent_path() / "asset_folder_blocker";
    write(blocker, "a file where the folder's parent should be");
    const auto red = picture_asset(Qt::red);
    {
        AssetCache cache(blocker / "tarn_assets");
        EXPECT_TRUE(cache.assets().empty());
        cache.addAsset(device_asset_id(1), red.sum(), red.bytes);
        cache.resetAssetFolder(false);
        EXPECT_TRUE(cache.assetsForHandshake().empty());
        EXPECT_TRUE(cache.loadQImage(device_asset_id(1), {}).isNull());
    }
    EXPECT_TRUE(log.contains("AssetCache: cannot create"));
    EXPECT_TRUE(log.contains("AssetCache: cannot read"));
    EXPECT_TRUE(log.contains("AssetCache::writeAssetToDisk: failure writing to disk"));
    std::filesystem::remove_all(blocker);
}

// A picture is decoded without the cache's mutex: while a decode waits for
// its file's bytes, the handshake's asset list and other pictures come.
TEST_F(AssetCacheTest, ADecodeHoldsUpNeitherTheAssetListNorOtherPictures)
{
    const auto slow = picture_asset(Qt::red);
    const auto quick = picture_asset(Qt::blue);
    AssetCache cache;
    cache.addAsset(device_asset_id(1), slow.sum(), slow.bytes);
    cache.addAsset(device_asset_id(2), quick.sum(), quick.bytes);
    cache.assets();
    // The asset's file becomes a pipe: its reader waits for the bytes.
    const auto path = folder() / to_hex_string(slow.checksum);
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto decode = std::async(std::launch::async, [&] { return cache.loadQImage(device_asset_id(1), {}); });
    // Not ASSERT: the reader would wait for the pipe's bytes for ever.
    EXPECT_TRUE(vq::testing::eventually([&] { return log.contains("loading asset: " + path.string()); }))
        << "the slow asset's load under way";
    auto others = std::async(std::launch::async, [&] {
        return std::pair(cache.assetsForHandshake().size(), cache.loadQImage(device_asset_id(2), {}));
    });
    // (A decode under the mutex would hold them until the bytes come.)
    EXPECT_EQ(others.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    {
        std::ofstream pipe(path, std::ios::binary);
        pipe.write(reinterpret_cast<const char*>(slow.bytes.data()), static_cast<std::streamsize>(slow.bytes.size()));
    }
    const auto [listed, other] = others.get();
    EXPECT_EQ(listed, 2u);
    EXPECT_EQ(other.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(decode.get().pixelColor(0, 0), QColor(Qt::red));
}

}  // namespace
}  // namespace vq::odr::renderer
