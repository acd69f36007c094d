#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An invisible item holding a value within [min, max] and the value's
// relative position, for QML components that place their own drawing by it.
namespace vq::odr::renderer {

class VisualSlider : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double min READ min WRITE setMin NOTIFY minChanged FINAL)
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY maxChanged FINAL)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(double position READ position NOTIFY valueChanged FINAL)

public:
    VisualSlider();

    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    // (value − min) / (max − min); 0 while min equals max.
    double position() const;

    // Neither limits the stored value again.
    void setMin(double min);
    void setMax(double max);
    // Limited to max, then to min (min wins when min > max). Any write of a
    // different number notifies, even when the limit gives the old value.
    void setValue(double value);

signals:
    void minChanged();
    void maxChanged();
    void valueChanged();

private:
    double min_ = 0.0;
    double max_ = 1.0;
    double value_ = 0.0;
};

}  // namespace vq::odr::renderer
