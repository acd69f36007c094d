#pragma once

#include "display/cropper/crop_algorithm.hpp"

// Every character 10 pixels wide without overhangs: a text of n characters
// fits a width exactly when 10 n is less than it. The laid-out width can be
// made narrower than the sum of the advances, as kerning would.
namespace vq::odr::renderer::testing {

class FixedMetrics final : public CropMetrics {
public:
    static constexpr qreal advance = 10;

    qreal horizontalAdvance(QChar) const override { return advance; }
    qreal leftBearing(QChar) const override { return 0; }
    qreal rightBearing(QChar) const override { return 0; }
    qreal averageCharWidth() const override { return advance; }
    qreal boundingWidth(const QString& text) const override { return advance * text.size() - kerning; }

    qreal kerning = 0;
};

// The width in which at most `characters` characters fit.
inline double widthFor(int characters)
{
    return FixedMetrics::advance * characters + 1;
}

}  // namespace vq::odr::renderer::testing
