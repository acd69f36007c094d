#pragma once

#include "viewmodels/erp/erp_value_models.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The encoder values of the Fluxplay page's arpeggiator: a number within a
// range drawn as a knob and read as a percentage, and a note within a range.
// GUI thread.
namespace vq::odr::renderer {

class FluxplayFloatRangeErpValue : public ValueErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit FluxplayFloatRangeErpValue(QObject* parent = nullptr);

    int parameterStyle() const override { return Knob; }
    // The knob shows where the value lies in the range; an empty range shows 0.
    void setRange(float minimum, float maximum, float value);
    void setValue(float value) override;
    // "<n> %": the value times 100 for a maximum up to 10, else the value
    // itself, cut to a whole number.
    QString valueString() const override;

    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    float rawValue() const { return raw_; }

private:
    void showPosition();

    float minimum_ = 0.0F;
    float maximum_ = 0.0F;
    float raw_ = 0.0F;
};

class FluxplayNoteRangeErpValue : public NoteRangeErpValue {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit FluxplayNoteRangeErpValue(QObject* parent = nullptr) : NoteRangeErpValue(parent) {}
};

}  // namespace vq::odr::renderer
