#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

// One picture request that waits for its asset. The image response creates it
// and shares it with the asset cache's waiting list; the cache fills in the
// picture and emits `finished()` when the asset has been written, or
// `cancelled()` when writing it failed. The signals come from a pool thread.
namespace vq::odr::renderer {

class QImageFuture : public QObject {
    Q_OBJECT

public:
    QSize requestedSize{-1, -1};
    QImage image;

signals:
    void cancelled();
    void finished();
};

}  // namespace vq::odr::renderer
