#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A horizontal bar showing one of `numValues` discrete values as a segment at
// that value's place: each value owns an equal share of the width, a segment
// is never shorter than 6 units and the last one ends at the bar's right end.
// An index outside [0, numValues) shows the bar alone. With overdraw, an
// antialiasing fringe half a unit wide and half-unit ramps at the segment.
namespace vq::odr::renderer {

class HorizontalDiscreteIndicator : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int numValues READ numValues WRITE setNumValues NOTIFY numValuesChanged)
    Q_PROPERTY(bool overdraw READ overdraw WRITE setOverdraw NOTIFY overdrawChanged)

public:
    explicit HorizontalDiscreteIndicator(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    QColor backgroundColor() const { return backgroundColor_; }
    int index() const { return index_; }
    int numValues() const { return numValues_; }
    bool overdraw() const { return overdraw_; }

    void setColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    // Stored as given, negative numbers included.
    void setIndex(int index);
    void setNumValues(int numValues);
    void setOverdraw(bool overdraw);

signals:
    void backgroundColorChanged();
    void colorChanged();
    void overdrawChanged();
    void indexChanged();
    void numValuesChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void markDirty();

    QColor backgroundColor_{0x32, 0x32, 0x32};
    QColor color_{0xFB, 0xD9, 0x1A};
    int index_ = 0;
    int numValues_ = 1;
    bool overdraw_ = false;
    bool dirty_ = true;
};

}  // namespace vq::odr::renderer
