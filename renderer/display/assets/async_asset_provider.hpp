#pragma once

#include "display/assets/asset_cache.hpp"

#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QString>
#include <QTimer>

#include <memory>

// The QML image provider "vq_asset": "image://vq_asset/<id>" shows the
// picture of asset <id> (a decimal number) from the asset cache that is the
// provider's second base. A picture that is there comes at once; otherwise
// the response waits up to five seconds for the asset to arrive.
namespace vq::odr::renderer {

class AsyncAssetProvider : public QQuickAsyncImageProvider, public AssetCache {
    Q_OBJECT

public:
    static constexpr const char* provider_id = "vq_asset";

    using AssetCache::AssetCache;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};

// One picture request. Lives on the thread that asks for pictures, which
// runs an event loop for its time-out.
class AsyncImageResponse : public QQuickImageResponse {
public:
    static constexpr int timeout_ms = 5000;

    AsyncImageResponse(AssetCache& cache, const QString& id, QSize requestedSize);

    QQuickTextureFactory* textureFactory() const override;
    QString errorString() const override { return error_; }

private:
    void end(QString error);

    std::shared_ptr<QImageFuture> future_ = std::make_shared<QImageFuture>();
    QTimer timer_;
    QString error_;
};

}  // namespace vq::odr::renderer
