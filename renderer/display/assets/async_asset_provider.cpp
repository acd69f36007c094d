#include "display/assets/async_asset_provider.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

QQuickImageResponse* AsyncAssetProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    return new AsyncImageResponse(*this, id, requestedSize);
}

AsyncImageResponse::AsyncImageResponse(AssetCache& cache, const QString& id, QSize requestedSize)
{
    bool isNumber = false;
    const std::uint64_t number = id.toULongLong(&isNumber, 10);
    // Not a number at all is no request for asset 0.
    if (!isNumber || number == AssetCache::no_asset) {
        end(QStringLiteral("InvalidAsset requested"));
        return;
    }
    const protocol::device_asset_id asset(number);
    connect(future_.get(), &QImageFuture::finished, this, [this] { end({}); });
    connect(future_.get(), &QImageFuture::cancelled, this,
            [this] { end(QStringLiteral("Asset could not be stored")); });
    timer_.setSingleShot(true);
    timer_.setInterval(timeout_ms);
    connect(&timer_, &QTimer::timeout, this, [this, &cache, asset] {
        spdlog::warn("AsyncImageResponse: timeout loading ({})", asset);
        cache.forgetRequest(asset, future_.get());
        end(QStringLiteral("Asset loading timeout"));
    });
    timer_.start();
    // A recorded picture, or one that cannot be decoded, ends the response
    // at once, from in here; the cache decodes it once.
    cache.loadQImageAsync(future_, asset, requestedSize);
}

void AsyncImageResponse::end(QString error)
{
    timer_.stop();
    // A request ends once: by its picture, its failed write or its time-out.
    disconnect(future_.get(), nullptr, this, nullptr);
    error_ = std::move(error);
    emit finished();
}

QQuickTextureFactory* AsyncImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(future_->image);
}

}  // namespace vq::odr::renderer
