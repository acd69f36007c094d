#pragma once

#include "display/cropper/crop_algorithm.hpp"

#include <QChar>
#include <QString>

// Metrics made up from the character codes, for the fuzz target and the
// benchmarks: an advance of 0 to 4 pixels (none for every fifth code), some
// overhangs, and a laid-out width with some kerning.
namespace vq::odr::renderer::testing {

class GeneratedMetrics final : public CropMetrics {
public:
    qreal horizontalAdvance(QChar character) const override { return character.unicode() % 5; }
    qreal leftBearing(QChar character) const override { return character.unicode() % 7 == 0 ? -1 : 0.5; }
    qreal rightBearing(QChar character) const override { return character.unicode() % 11 == 0 ? -1.5 : 0; }
    qreal averageCharWidth() const override { return 2; }
    qreal boundingWidth(const QString& text) const override
    {
        qreal sum = 0;
        for (const QChar character : text) {
            sum += horizontalAdvance(character);
        }
        return sum - static_cast<qreal>(text.size() % 3);
    }
};

}  // namespace vq::odr::renderer::testing
