#pragma once

#include "display/cropper/crop_algorithm.hpp"

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <memory>

// A font's metrics for the crop, with what it was asked kept: asking the
// font costs far more than the crop's own work on a character. The advance
// of every character, in pages of 256 characters made when one of them is
// first asked for (at most 256 pages of 2 KiB: 512 KiB for a font that meets
// every character), the bearings of the Latin-1 characters and the average
// width. Only the first and last characters of a text ask for bearings.
// One thread.
namespace vq::odr::renderer {

class FontCropMetrics final : public CropMetrics {
public:
    explicit FontCropMetrics(const QFont& font);

    const QFontMetricsF& metrics() const { return metrics_; }

    qreal horizontalAdvance(QChar character) const override;
    qreal leftBearing(QChar character) const override;
    qreal rightBearing(QChar character) const override;
    qreal averageCharWidth() const override;
    qreal boundingWidth(const QString& text) const override { return metrics_.boundingRect(text).width(); }

private:
    using Values = std::array<qreal, 256>;

    QFontMetricsF metrics_;
    mutable std::array<std::unique_ptr<Values>, 256> advancePages_;
    mutable Values latin1LeftBearings_;
    mutable Values latin1RightBearings_;
    mutable qreal averageCharWidth_;
};

}  // namespace vq::odr::renderer
