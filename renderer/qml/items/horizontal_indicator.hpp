#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A horizontal bar filled from its left end up to a value in [0, 1]; with
// overdraw, an antialiasing fringe half a unit wide around the bar and a
// half-unit ramp at the value's edge.
namespace vq::odr::renderer {

class HorizontalIndicator : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool overdraw READ overdraw WRITE setOverdraw NOTIFY overdrawChanged)

public:
    explicit HorizontalIndicator(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    QColor backgroundColor() const { return backgroundColor_; }
    double value() const { return value_; }
    bool overdraw() const { return overdraw_; }

    void setColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    // Limited to [0, 1].
    void setValue(double value);
    void setOverdraw(bool overdraw);

signals:
    void backgroundColorChanged();
    void colorChanged();
    void overdrawChanged();
    void valueChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void markDirty();

    QColor backgroundColor_{0x32, 0x32, 0x32};
    QColor color_{0xFB, 0xD9, 0x1A};
    double value_ = 0.0;
    bool overdraw_ = false;
    bool dirty_ = true;
};

}  // namespace vq::odr::renderer
