/*
 * Exercises the provider's image responses: those answered at once, those that wait for an asset,
 * and those that end in an error or a timeout. Each case asks through request(), feeds assets
 * through add() and reads the outcome from errorString() and pictureOf(). Timers and finished
 * signals are delivered while QSignalSpy::wait runs the event loop of the fixture's application.
 */
#include "display/assets/async_asset_provider.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "display/assets/tests/asset_pictures.hpp"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

using protocol::device_asset_id;
using testing::picture_asset;

class AsyncImageResponseTest : public os::testing::board_test {
protected:
    // The caller owns the response. The default size of -1 x -1 is an invalid QSize, which stands
    // for no requested size, so the picture keeps its own.
    std::unique_ptr<QQuickImageResponse> request(const QString& id, QSize size = {-1, -1})
    {
        return std::unique_ptr<QQuickImageResponse>(provider->requestImageResponse(id, size));
    }
    // The factory is handed over to the caller, hence the unique_ptr. A response without a factory
    // reads as a null picture, so a test can check isNull() in either case.
    static QImage pictureOf(const QQuickImageResponse& response)
    {
        const std::unique_ptr<QQuickTextureFactory> factory(response.textureFactory());
        return factory ? factory->image() : QImage();
    }
    void add(std::uint64_t id, const testing::encoded_asset& asset)
    {
        provider->addAsset(device_asset_id(id), asset.sum(), asset.bytes);
    }

    // QGuiApplication keeps references to argc and argv, so they are members declared before it
    // and outlive it. The provider comes last and is therefore destroyed first, while the
    // application and the log capture still exist.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    vq::testing::log_capture log;
    std::unique_ptr<AsyncAssetProvider> provider = std::make_unique<AsyncAssetProvider>();
};

TEST_F(AsyncImageResponseTest, ARecordedPictureComesAtOnceAtExactlyTheRequestedSize)
{
    add(3, picture_asset(Qt::green, 20, 10));
    // Called for its effect alone: the requests below count on the asset being recorded by now.
    provider->assets();
    const auto own = request(QStringLiteral("3"));
    EXPECT_EQ(own->errorString(), QString());
    EXPECT_EQ(pictureOf(*own).size(), QSize(20, 10));
    EXPECT_EQ(pictureOf(*own).pixelColor(5, 5), QColor(Qt::green));
    const auto sized = request(QStringLiteral("3"), {100, 50});
    EXPECT_EQ(pictureOf(*sized).size(), QSize(100, 50));
}

TEST_F(AsyncImageResponseTest, TheNoAssetIdAndTextsThatAreNoNumbersAreInvalidAtOnce)
{
    // Asset 0 exists so that a text wrongly read as the number 0, such as "abc" or "", would yield
    // a picture and fail the test.
    add(0, picture_asset(Qt::green));
    provider->assets();
    // The first text is 2^64 - 1, the largest 64-bit number; the second is one more and overflows.
    for (const char* id : {"18446744073709551615", "18446744073709551616", "abc", "", "-1", "0x1"}) {
        const auto response = request(QString::fromLatin1(id));
        EXPECT_EQ(response->errorString(), QStringLiteral("InvalidAsset requested")) << id;
        EXPECT_TRUE(pictureOf(*response).isNull()) << id;
    }
}

TEST_F(AsyncImageResponseTest, ALateAssetEndsTheWaitWithItsPicture)
{
    const auto response = request(QStringLiteral("8"), {30, 30});
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // Fires inside the wait below, so the response has already been waiting for some 200 ms when
    // the asset arrives.
    QTimer::singleShot(200, [&] { add(8, picture_asset(Qt::blue)); });
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(response->errorString(), QString());
    EXPECT_EQ(pictureOf(*response).size(), QSize(30, 30));
    EXPECT_EQ(pictureOf(*response).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_FALSE(log.contains("timeout"));
}

// With a timeout of about 5 s, the first request ends near 5 s, while the second, asked at 3 s,
// would end only near 8 s. The asset added in between must reach the second.
TEST_F(AsyncImageResponseTest, ATimeOutEndsOnlyItsOwnRequest)
{
    QElapsedTimer clock;
    clock.start();
    const auto first = request(QStringLiteral("4"));
    QSignalSpy firstFinished(first.get(), &QQuickImageResponse::finished);
    std::unique_ptr<QQuickImageResponse> second;
    // The second asks 3 s later, so that it still waits when the asset comes
    // after the first timed out, on a loaded machine too.
    QTimer::singleShot(3000, [&] { second = request(QStringLiteral("4")); });
    ASSERT_TRUE(firstFinished.wait(7000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 4700);
    EXPECT_EQ(first->errorString(), QStringLiteral("Asset loading timeout"));
    // Still null if the first request ended before the 3 s timer fired.
    ASSERT_NE(second, nullptr);
    QSignalSpy secondFinished(second.get(), &QQuickImageResponse::finished);
    add(4, picture_asset(Qt::red));
    ASSERT_TRUE(secondFinished.wait(3000));
    EXPECT_EQ(second->errorString(), QString());
    EXPECT_EQ(pictureOf(*second).pixelColor(0, 0), QColor(Qt::red));
    int warnings = 0;
    for (const auto& line : log.lines()) {
        warnings += line.find("AsyncImageResponse: timeout loading (4)") != std::string::npos ? 1 : 0;
    }
    // Only the first request may log a timeout; a second line would mean that the answered one had
    // timed out too.
    EXPECT_EQ(warnings, 1);
}

TEST_F(AsyncImageResponseTest, AFailedWriteEndsItsRequestsAtOnce)
{
    const auto red = picture_asset(Qt::red);
    // A directory that is not empty stands where the asset's file belongs, so no file can be
    // written or renamed to that path. It has to be there before the asset is added.
    std::filesystem::create_directories(provider->assetFilePath(red.checksum) / "inside");
    const auto response = request(QStringLiteral("6"));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    add(6, red);
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(response->errorString(), QStringLiteral("Asset could not be stored"));
    EXPECT_TRUE(pictureOf(*response).isNull());
}

TEST_F(AsyncImageResponseTest, AnUndecodableAssetEndsWithANullPicture)
{
    const auto garbage = testing::text_asset("garbage");
    const auto waiting = request(QStringLiteral("2"));
    QSignalSpy finished(waiting.get(), &QQuickImageResponse::finished);
    add(2, garbage);
    ASSERT_TRUE(finished.wait(3000));
    // A failed decode is no error of the response: the text stays empty and only the null picture
    // and the log tell of it.
    EXPECT_EQ(waiting->errorString(), QString());
    EXPECT_TRUE(pictureOf(*waiting).isNull());
    EXPECT_TRUE(log.contains("QImageReader gives"));
}

TEST_F(AsyncImageResponseTest, ARecordedPictureThatCannotBeDecodedIsDecodedOncePerRequest)
{
    const auto garbage = testing::text_asset("garbage");
    add(2, garbage);
    provider->assets();
    const std::string decoding = "loading asset: " + provider->assetFilePath(garbage.checksum).string();
    // Counts over the whole log at each call, so the expected numbers add up: 1 after the first
    // request, 2 after the second.
    auto decodes = [&] {
        int count = 0;
        for (const auto& line : log.lines()) {
            count += line.find(decoding) != std::string::npos ? 1 : 0;
        }
        return count;
    };
    const auto first = request(QStringLiteral("2"));
    // No event loop runs between the request and this count, so the decode must be logged before
    // request() returns.
    EXPECT_EQ(decodes(), 1);
    const auto second = request(QStringLiteral("2"), {10, 10});
    EXPECT_EQ(decodes(), 2);
    // Both ended at once: neither waits for the asset.
    EXPECT_FALSE(log.contains("waiting for 2"));
    for (const auto* response : {first.get(), second.get()}) {
        EXPECT_EQ(response->errorString(), QString());
        EXPECT_TRUE(pictureOf(*response).isNull());
    }
}

}  // namespace
}  // namespace vq::odr::renderer
