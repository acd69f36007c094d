/*
 * Keeps the raw number and its range here and gives the base class only the position within that
 * range, so the knob is drawn from the position and the text from the raw number.
 */
#include "viewmodels/fluxplay/fluxplay_values.hpp"

#include <cmath>

namespace vq::odr::renderer {

FluxplayFloatRangeErpValue::FluxplayFloatRangeErpValue(QObject* parent) : ValueErpValueModel(parent)
{
    connect(this, &ValueErpValueModel::valueChanged, this, &BaseErpValueModel::valueStringChanged);
}

void FluxplayFloatRangeErpValue::setRange(float minimum, float maximum, float value)
{
    if (minimum == minimum_ && maximum == maximum_ && value == raw_) {
        return;
    }
    minimum_ = minimum;
    maximum_ = maximum;
    raw_ = value;
    showPosition();
}

void FluxplayFloatRangeErpValue::setValue(float value)
{
    if (value != raw_) {
        raw_ = value;
        showPosition();
    }
}

QString FluxplayFloatRangeErpValue::valueString() const
{
    // With a maximum of 2, a raw 0.756 reads "75 %"; with a maximum of 100, a raw 75.6 reads the
    // same.
    const float shown = maximum_ <= 10.0F ? raw_ * 100.0F : raw_;
    // Adding 0 turns a truncated -0 into 0.
    return QStringLiteral("%1 %").arg(QString::number(std::trunc(static_cast<double>(shown)) + 0.0, 'f', 0));
}

void FluxplayFloatRangeErpValue::showPosition()
{
    // 0.75 between 0.5 and 1.5 gives 0.25. Equal limits are caught first, as they would divide by
    // zero.
    const float position = minimum_ == maximum_ ? 0.0F : (raw_ - minimum_) / (maximum_ - minimum_);
    ValueErpValueModel::setValue(position);
}

}  // namespace vq::odr::renderer
