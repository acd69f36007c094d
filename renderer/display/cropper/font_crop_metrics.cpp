/*
 * Asks the font for a value on first need and answers later requests from the store. The getters
 * are const but write to mutable members, so even concurrent reads would race.
 */
#include "display/cropper/font_crop_metrics.hpp"

namespace vq::odr::renderer {
namespace {

// No font measures this (a value that is asked for each time).
constexpr qreal unknown = -1e300;

// Exact comparison works because the marker is only ever assigned, never computed.
template <typename Ask>
qreal kept(qreal& value, const Ask& ask)
{
    if (value == unknown) {
        value = ask();
    }
    return value;
}

}  // namespace

FontCropMetrics::FontCropMetrics(const QFont& font) : metrics_(font), averageCharWidth_(unknown)
{
    latin1LeftBearings_.fill(unknown);
    latin1RightBearings_.fill(unknown);
}

qreal FontCropMetrics::horizontalAdvance(QChar character) const
{
    // The high byte picks the page and the low byte the slot: U+0416 is slot 0x16 of page 4.
    std::unique_ptr<Values>& page = advancePages_[character.unicode() >> 8];
    if (!page) {
        page = std::make_unique<Values>();
        // A new page holds zeros, which would pass for known advances.
        page->fill(unknown);
    }
    return kept((*page)[character.unicode() & 0xFF], [&] { return metrics_.horizontalAdvance(character); });
}

qreal FontCropMetrics::leftBearing(QChar character) const
{
    // Characters from U+0100 on are not kept; the font is asked each time.
    if (character.unicode() >= latin1LeftBearings_.size()) {
        return metrics_.leftBearing(character);
    }
    return kept(latin1LeftBearings_[character.unicode()], [&] { return metrics_.leftBearing(character); });
}

qreal FontCropMetrics::rightBearing(QChar character) const
{
    if (character.unicode() >= latin1RightBearings_.size()) {
        return metrics_.rightBearing(character);
    }
    return kept(latin1RightBearings_[character.unicode()], [&] { return metrics_.rightBearing(character); });
}

qreal FontCropMetrics::averageCharWidth() const
{
    return kept(averageCharWidth_, [this] { return metrics_.averageCharWidth(); });
}

}  // namespace vq::odr::renderer
