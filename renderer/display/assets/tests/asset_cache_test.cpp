#include "display/assets/asset_cache.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "display/assets/testing/png_text_chunks.hpp"
#include "display/assets/tests/asset_pictures.hpp"
#include "vqcore/board_root.hpp"
#include "vqcore/testing/eventually.hpp"

#include <QBuffer>
#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory_resource>
#include <future>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The start of a PNG file of this size in 8-bit RGBA: its header and an
// empty first data chunk, enough for a reader to tell the size.
std::vector<std::byte> png_header(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::byte> bytes;
    auto put = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::byte>(value >> shift));
        }
    };
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        put(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = bytes.size();
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::byte>(type[i]));
        }
        for (const auto byte : data) {
            bytes.push_back(static_cast<std::byte>(byte));
        }
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = start; i < bytes.size(); ++i) {
            crc ^= std::to_integer<std::uint32_t>(bytes[i]);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
            }
        }
        put(crc ^ 0xFFFFFFFFu);
    };
    for (const int byte : {0x89, int{'P'}, int{'N'}, int{'G'}, 0x0D, 0x0A, 0x1A, 0x0A}) {
        bytes.push_back(static_cast<std::byte>(byte));
    }
    std::vector<std::uint8_t> header;
    for (const std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {});
    return bytes;
}

std::uint64_t resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Holds up the cache's file thread: asset `id` is added, and the temporary
// file of its write is a pipe that nobody reads until `release`. The write
// of a pipe fails once released.
class held_file_thread {
public:
    held_file_thread(AssetCache& cache, std::uint64_t id)
    {
        const auto blocker = text_asset("blocker");
        pipe_ = cache.assetFilePath(blocker.checksum).string() + ".temp";
        if (::mkfifo(pipe_.c_str(), 0600) != 0) {
            ADD_FAILURE() << "cannot make the pipe " << pipe_;
        }
        cache.addAsset(device_asset_id(id), blocker.sum(), blocker.bytes);
    }
    ~held_file_thread() { release(); }

    void release()
    {
        if (!released_) {
            released_ = true;
            std::ifstream reader(pipe_, std::ios::binary);
            std::string ignored{std::istreambuf_iterator<char>(reader), {}};
        }
    }

private:
    std::filesystem::path pipe_;
    bool released_ = false;
};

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
    const auto first = text_asset(std::string(6000, 'a'));
    const auto second = text_asset(std::string(5000, 'b'));
    // Each takes two blocks and a record: 8448 bytes.
    ASSERT_EQ(AssetCache::charge(6000), 8448u);
    AssetCache cache;
    cache.setSpace(12000);
    cache.addAsset(device_asset_id(1), first.sum(), first.bytes);
    cache.addAsset(device_asset_id(2), second.sum(), second.bytes);
    EXPECT_EQ(cache.assets().size(), 1u);
    EXPECT_TRUE(log.contains("no room for asset 2 of 5000 bytes (8448 of 12000 bytes in use)"));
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
// fit is refused as it comes, before its bytes are copied into the queue,
// with one line for a run of refusals.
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
    EXPECT_EQ(count_lines(log, "no room for asset"), 1u);
    EXPECT_TRUE(log.contains("no room for asset 2 of 400000 bytes (803328 of 1000000 bytes in use)"));
    EXPECT_EQ(cache.assets().size(), 2u);
    EXPECT_EQ(count_lines(log, "no room for asset"), 1u);

    // A removal and a reset make room for what follows them.
    cache.removeAsset(device_asset_id(0));
    cache.addAsset(device_asset_id(5), assets[5].sum(), assets[5].bytes);
    cache.resetAssetFolder(false);
    cache.addAsset(device_asset_id(6), assets[6].sum(), assets[6].bytes);
    EXPECT_EQ(count_lines(log, "no room for asset"), 1u);
    const auto kept = cache.assets();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].checksum, assets[6].checksum);
    // A new run of refusals has its own line.
    cache.addAsset(device_asset_id(7), assets[7].sum(), assets[7].bytes);
    cache.addAsset(device_asset_id(8), assets[8].sum(), assets[8].bytes);
    cache.addAsset(device_asset_id(9), assets[9].sum(), assets[9].bytes);
    EXPECT_EQ(count_lines(log, "no room for asset"), 2u);
}

// Empty pictures take room too: a flood of them is refused once the space
// is charged, while the file thread is held up, so that neither the records
// nor the queued writes grow past it.
TEST_F(AssetCacheTest, AFloodOfEmptyPicturesIsRefusedPastTheSpace)
{
    AssetCache cache;
    cache.assets();
    held_file_thread held(cache, 0);
    const auto empty = text_asset("");
    const std::uint64_t before = resident_bytes();
    for (std::uint64_t id = 1; id <= 1'000'000; ++id) {
        cache.addAsset(device_asset_id(id), empty.sum(), empty.bytes);
    }
    const std::uint64_t after = resident_bytes();
    const std::uint64_t grown = after > before ? after - before : 0;
    // Listed while every write still waits behind the held one.
    const auto listed = cache.assetsForHandshake();
    EXPECT_EQ(listed.size(), AssetCache::default_space / AssetCache::charge(0));
    EXPECT_FALSE(std::filesystem::exists(folder() / to_hex_string(empty.checksum)));
    EXPECT_EQ(count_lines(log, "no room for asset"), 1u);
    // Some 24,000 records and queued writes; a million took 145 MB.
    EXPECT_LT(grown, 64u << 20);
    // A reset drops the queued writes unwritten.
    cache.resetAssetFolder(false);
    held.release();
    EXPECT_TRUE(cache.assets().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

// The handshake's list does not wait behind the queued writes: it lists them
// as the records they will be, under the ids the host then gives them.
TEST_F(AssetCacheTest, TheHandshakeIsAnsweredWhileTenThousandWritesAreQueued)
{
    AssetCache cache;
    cache.assets();
    held_file_thread held(cache, 0);
    std::vector<encoded_asset> queued;
    for (int i = 0; i < 10'000; ++i) {
        std::string text = std::to_string(i);
        text.insert(0, 64 - text.size(), '0');
        queued.push_back(text_asset(text));
        cache.addAsset(device_asset_id(1000 + static_cast<std::uint64_t>(i)), queued.back().sum(),
                       queued.back().bytes);
    }
    const auto listed = cache.assetsForHandshake();
    ASSERT_EQ(listed.size(), 10'001u);
    EXPECT_EQ(listed[0].checksum, text_asset("blocker").checksum);
    EXPECT_EQ(listed[10'000].checksum, queued.back().checksum);
    EXPECT_EQ(listed[10'000].size, 64u);
    EXPECT_FALSE(std::filesystem::exists(folder() / to_hex_string(queued.front().checksum)));
    cache.resetAssetFolder(false);
}

TEST_F(AssetCacheTest, WritesQueuedAtAHandshakeStoreTheirPicturesUnderTheNewIds)
{
    const auto red = picture_asset(Qt::red);
    const auto blue = picture_asset(Qt::blue);
    AssetCache cache;
    cache.assets();
    held_file_thread held(cache, 99);
    cache.addAsset(device_asset_id(50), red.sum(), red.bytes);
    cache.addAsset(device_asset_id(9), blue.sum(), blue.bytes);
    // Not written yet: no picture, and a request waits.
    EXPECT_TRUE(cache.loadQImage(device_asset_id(9), {}).isNull());
    const auto listed = cache.assetsForHandshake();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].checksum, blue.checksum);
    EXPECT_EQ(listed[1].checksum, red.checksum);
    auto request = std::make_shared<QImageFuture>();
    std::promise<QColor> served;
    QObject::connect(request.get(), &QImageFuture::finished,
                     [&served, raw = request.get()] { served.set_value(raw->image.pixelColor(0, 0)); });
    cache.loadQImageAsync(request, device_asset_id(1), {});
    held.release();
    EXPECT_EQ(served.get_future().get(), QColor(Qt::red));
    // The held write failed: its record is gone, the others are stored.
    ASSERT_EQ(cache.assets().size(), 2u);
    EXPECT_EQ(cache.loadQImage(device_asset_id(0), {}).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(cache.loadQImage(device_asset_id(2), {}).isNull());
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

// A small file may announce a picture that takes 64 MiB decoded, and a small
// picture may be asked for at such a size: neither is decoded.
TEST_F(AssetCacheTest, PicturesTakingMoreThanTheDecodeLimitAreNotDecoded)
{
    const auto large = testing::asset_of(png_header(4096, 4096));
    const auto small = picture_asset(Qt::green);
    AssetCache cache;
    cache.addAsset(device_asset_id(1), large.sum(), large.bytes);
    cache.addAsset(device_asset_id(2), small.sum(), small.bytes);
    cache.assets();
    EXPECT_TRUE(cache.loadQImage(device_asset_id(1), {}).isNull());
    EXPECT_TRUE(cache.loadQImage(device_asset_id(1), {64, 64}).isNull());
    EXPECT_EQ(count_lines(log, "asset 1 is 4096x4096"), 2u);
    EXPECT_TRUE(log.contains("a picture of more than 8388608 bytes decoded is not decoded"));
    EXPECT_TRUE(cache.loadQImage(device_asset_id(2), {4096, 4096}).isNull());
    EXPECT_TRUE(log.contains("asked for 4096x4096"));
    // Refused before reading: the reader never tried.
    EXPECT_FALSE(log.contains("QImageReader gives"));
    // The limit itself is decoded.
    EXPECT_EQ(cache.loadQImage(device_asset_id(2), {2048, 1024}).size(), QSize(2048, 1024));
}

// The bound counts a picture at 32 bits a pixel at least, as the scaled copy
// and the screen's texture take it: a 1-bit picture of 8192 x 4096 (4 MiB at
// its own depth) would take 128 MiB shown.
TEST_F(AssetCacheTest, ALowDepthPictureCountsAtThirtyTwoBitsAPixel)
{
    const auto mono = [](int width, int height) {
        QImage picture(width, height, QImage::Format_Mono);
        picture.fill(Qt::color1);
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const auto* data = reinterpret_cast<const std::byte*>(encoded.constData());
        return testing::asset_of(std::vector<std::byte>(data, data + encoded.size()));
    };
    const auto large = mono(8192, 4096);
    const auto limit = mono(2048, 1024);
    AssetCache cache;
    cache.addAsset(device_asset_id(1), large.sum(), large.bytes);
    cache.addAsset(device_asset_id(2), limit.sum(), limit.bytes);
    cache.assets();
    EXPECT_TRUE(cache.loadQImage(device_asset_id(1), {}).isNull());
    EXPECT_TRUE(log.contains("asset 1 is 8192x4096, asked for -1x-1"));
    EXPECT_EQ(cache.loadQImage(device_asset_id(2), {}).size(), QSize(2048, 1024));
}

// A PNG's text chunks are skipped before the reader: nothing of them is
// inflated or kept, and the pixels around them decode.
TEST_F(AssetCacheTest, APngsTextChunksAreNotReadAndItsPixelsAre)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QByteArray texts = testing::png_chunk("tEXt", QByteArrayLiteral("Title\0Plain")) +
                             testing::compressed_text_chunk(100'000) +
                             testing::png_chunk("iTXt", QByteArrayLiteral("Author\0\0\0en\0\0Someone"));
    const QByteArray png = testing::png_with_chunks(picture, texts);
    const auto* data = reinterpret_cast<const std::byte*>(png.constData());
    const auto asset = testing::asset_of(std::vector<std::byte>(data, data + png.size()));
    AssetCache cache;
    cache.addAsset(device_asset_id(1), asset.sum(), asset.bytes);
    cache.assets();
    const QImage decoded = cache.loadQImage(device_asset_id(1), {});
    ASSERT_EQ(decoded.size(), QSize(4, 2));
    EXPECT_EQ(decoded.pixelColor(3, 1), QColor(Qt::blue));
    EXPECT_TRUE(decoded.textKeys().isEmpty());
}

// A small picture is kept by what it holds, its text with its pixels: a
// picture of a few pixels with a long comment is not.
TEST(DecodedPictureCacheTest, APictureIsKeptByItsPixelsAndItsText)
{
    std::pmr::unsynchronized_pool_resource pool;
    DecodedPictureCache cache(&pool);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    cache.offer(device_asset_id(1), {}, picture);
    picture.setText(QStringLiteral("Comment"), QString(40'000, u'a'));
    cache.offer(device_asset_id(2), {}, picture);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.find(device_asset_id(1), {}).has_value());
    EXPECT_FALSE(cache.find(device_asset_id(2), {}).has_value());
}

// Each removal looks the checksum up among the records (it compared it with
// every record: 24,000 removals took two seconds).
// A removal looks its checksum up rather than comparing it with every record:
// a thousand removals cost about as much from 24,000 records as from the last
// 2,000. Comparing with every record makes them over ten times dearer.
// Each figure is the quickest of its batches, so a busy machine does not
// make the test fail.
TEST_F(AssetCacheTest, RemovalsCostTheSameHoweverManyRecordsThereAre)
{
    AssetCache cache;
    cache.assets();
    held_file_thread held(cache, 0);
    constexpr std::uint64_t count = 24'000;
    constexpr std::uint64_t batch = 1'000;
    const std::vector<std::byte> byte{std::byte{1}};
    for (std::uint64_t id = 1; id <= count; ++id) {
        AssetCache::checksum_type checksum{};
        std::memcpy(checksum.data(), &id, sizeof id);
        cache.addAsset(device_asset_id(id), std::span<const std::byte, 32>(checksum), byte);
    }
    ASSERT_EQ(cache.assetsForHandshake().size(), count + 1);
    std::uint64_t next = 1;
    const auto quickest_batch = [&](int batches) {
        auto quickest = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < batches; ++i) {
            const auto started = std::chrono::steady_clock::now();
            for (const auto last = next + batch; next < last; ++next) {
                cache.removeAsset(device_asset_id(next));
            }
            quickest = std::min(quickest, std::chrono::steady_clock::now() - started);
        }
        return quickest;
    };
    const auto among_many = quickest_batch(5);
    while (next <= count - 2 * batch) {
        cache.removeAsset(device_asset_id(next++));
    }
    const auto among_few = quickest_batch(2);
    EXPECT_LT(among_many, 5 * among_few)
        << std::chrono::duration<double, std::micro>(among_many).count() << " us against "
        << std::chrono::duration<double, std::micro>(among_few).count() << " us";
    held.release();
    EXPECT_EQ(cache.assets().size(), 0u);
}

// Two of the largest pictures decode at once; a third waits for their
// memory. Their files are pipes that give a part of the bytes, then the rest.
TEST_F(AssetCacheTest, TheLargestPicturesDecodeTwoAtATime)
{
    AssetCache cache;
    std::vector<std::filesystem::path> pipes;
    std::vector<std::vector<std::byte>> files;
    for (int i = 0; i < 3; ++i) {
        // Noise at the top, so that the first part holds some rows only.
        QImage picture(2048, 1024, QImage::Format_ARGB32);
        picture.fill(QColor(Qt::blue));
        std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(i);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 2048; ++x) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                picture.setPixel(x, y, noise | 0xFF000000u);
            }
        }
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const auto* data = reinterpret_cast<const std::byte*>(encoded.constData());
        const auto asset = testing::asset_of(std::vector<std::byte>(data, data + encoded.size()));
        ASSERT_GT(asset.bytes.size(), 128'000u);
        cache.addAsset(device_asset_id(static_cast<std::uint64_t>(i)), asset.sum(), asset.bytes);
        cache.assets();
        pipes.push_back(cache.assetFilePath(asset.checksum));
        files.push_back(asset.bytes);
        std::filesystem::remove(pipes.back());
        ASSERT_EQ(::mkfifo(pipes.back().c_str(), 0600), 0);
    }
    // Open for writing before any reader comes, so that a reader neither
    // waits for its writer nor finds the pipe without one.
    std::vector<int> ends;
    for (const auto& pipe : pipes) {
        ends.push_back(::open(pipe.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_GE(ends.back(), 0);
    }
    std::promise<void> rest;
    const std::shared_future<void> restComes = rest.get_future().share();
    std::vector<std::future<void>> writers;
    std::vector<std::future<QImage>> decodes;
    for (std::size_t i = 0; i < 3; ++i) {
        writers.push_back(std::async(std::launch::async, [&, i] {
            auto give = [&](std::size_t from, std::size_t to) {
                while (from < to) {
                    const ssize_t written = ::write(ends[i], files[i].data() + from, to - from);
                    if (written <= 0) {
                        return;
                    }
                    from += static_cast<std::size_t>(written);
                }
            };
            give(0, 64'000);
            restComes.wait();
            give(64'000, files[i].size());
            ::close(ends[i]);
        }));
        decodes.push_back(std::async(std::launch::async, [&cache, i] {
            return cache.loadQImage(device_asset_id(static_cast<std::uint64_t>(i)), {});
        }));
    }
    EXPECT_TRUE(vq::testing::eventually([&] { return cache.decodesWaiting() == 1; }, std::chrono::minutes(5)))
        << "waited five minutes for a third decode to wait for its memory";
    rest.set_value();
    for (auto& writer : writers) {
        writer.get();
    }
    for (auto& decode : decodes) {
        EXPECT_EQ(decode.get().size(), QSize(2048, 1024));
    }
    EXPECT_EQ(cache.decodesWaiting(), 0u);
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
        EXPECT_TRUE(cache.assets().empty());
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
