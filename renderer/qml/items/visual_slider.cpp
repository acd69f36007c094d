/*
 * Stores a range and a value and derives the relative position on request; each setter ignores an
 * equal number and otherwise stores first, then notifies.
 */
#include "qml/items/visual_slider.hpp"

#include <algorithm>

namespace vq::odr::renderer {

VisualSlider::VisualSlider() = default;

double VisualSlider::position() const
{
    // An empty range would give infinity or NaN to the bindings.
    if (max_ == min_)
        return 0.0;
    return (value_ - min_) / (max_ - min_);
}

void VisualSlider::setMin(double min)
{
    if (min == min_)
        return;
    min_ = min;
    emit minChanged();
}

void VisualSlider::setMax(double max)
{
    if (max == max_)
        return;
    max_ = max;
    emit maxChanged();
}

void VisualSlider::setValue(double value)
{
    // Compares the number as written, before limiting: with value and max at 1, writing 5 notifies
    // each time.
    if (value == value_)
        return;
    value_ = std::max(std::min(value, max_), min_);
    emit valueChanged();
}

}  // namespace vq::odr::renderer
