// Runs in a program of its own, so that the peak resident size it reads
// before each case is this program's own: what a picture from outside makes
// the process take at its peak.
#include "display/assets/asset_cache.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "display/assets/testing/png_text_chunks.hpp"
#include "display/assets/tests/asset_pictures.hpp"

#include <QBuffer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using protocol::device_asset_id;

// The peak resident size of the process so far.
std::uint64_t peak_resident_bytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stoull(line.substr(std::strlen("VmHWM:"))) * 1024;
        }
    }
    ADD_FAILURE() << "no VmHWM in /proc/self/status";
    return 0;
}

testing::encoded_asset asset_of(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const std::byte*>(bytes.constData());
    return testing::asset_of(std::vector<std::byte>(data, data + bytes.size()));
}

class PictureMemoryTest : public os::testing::board_test {
protected:
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    vq::testing::log_capture log;
    AssetCache cache;
};

constexpr std::uint64_t bound = 64u << 20;

// 40 chunks of 7,900,000 letters each in a 301 KB file: the reader inflated
// each and the picture kept their text (1.5 GB at the peak).
TEST_F(PictureMemoryTest, APngsTextChunksTakeNothingWhenItIsDecoded)
{
    const auto png = asset_of(testing::one_pixel_png_with_text(40, 7'900'000));
    cache.addAsset(device_asset_id(1), png.sum(), png.bytes);
    cache.assets();
    const std::uint64_t before = peak_resident_bytes();
    const QImage picture = cache.loadQImage(device_asset_id(1), {});
    EXPECT_EQ(picture.size(), QSize(1, 1));
    EXPECT_TRUE(picture.textKeys().isEmpty());
    EXPECT_LT(peak_resident_bytes() - before, bound);
}

// Fifteen requests at once for a 1-bit picture of 8192 x 4096 in a 12 KB
// file, each made the screen's 32-bit texture: 1.4 GB at the peak when the
// picture passed as 4 MiB.
TEST_F(PictureMemoryTest, FifteenRequestsForALowDepthPictureStayWithinTheDecodeBound)
{
    QImage mono(8192, 4096, QImage::Format_Mono);
    mono.fill(Qt::color1);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    mono.save(&buffer, "PNG");
    mono = QImage();
    const auto png = asset_of(encoded);
    cache.addAsset(device_asset_id(1), png.sum(), png.bytes);
    cache.assets();
    const std::uint64_t before = peak_resident_bytes();
    std::atomic<int> shown = 0;
    std::vector<std::thread> requests;
    for (int i = 0; i < 15; ++i) {
        requests.emplace_back([this, &shown] {
            const QImage texture =
                cache.loadQImage(device_asset_id(1), {}).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            shown += texture.isNull() ? 0 : 1;
        });
    }
    for (auto& request : requests) {
        request.join();
    }
    EXPECT_EQ(shown, 0);
    EXPECT_LT(peak_resident_bytes() - before, bound);
}

}  // namespace
}  // namespace vq::odr::renderer
