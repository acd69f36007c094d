#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A value between 0 and 1 as an antialiased arc, the way a knob's ring is
// drawn: a track over 270 degrees with a gap at the bottom and a coloured
// part growing clockwise from the lower left, or, bipolar, two halves filling
// outwards from the top. Drawn in the largest centred square of the item.
namespace vq::odr::renderer {

class Dial : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(double thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)
    Q_PROPERTY(bool bipolar READ bipolar WRITE setBipolar NOTIFY bipolarChanged)

public:
    explicit Dial(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    QColor backgroundColor() const { return backgroundColor_; }
    double position() const { return position_; }
    double thickness() const { return thickness_; }
    bool bipolar() const { return bipolar_; }

    void setColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    // Limited to [0, 1].
    void setPosition(double position);
    // Below 0 becomes 0.
    void setThickness(double thickness);
    void setBipolar(bool bipolar);

signals:
    void backgroundColorChanged();
    void colorChanged();
    void maxAngleChanged();
    void positionChanged();
    void startAngleChanged();
    void thicknessChanged();
    void bipolarChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    static constexpr int firstArc = 1;
    static constexpr int secondArc = 2;

    void markForRebuild();

    QColor backgroundColor_{0x32, 0x32, 0x32};
    QColor color_{0xFB, 0xD9, 0x1A};
    // Degrees; fixed.
    double bipolarGap_ = 6.0;
    double startAngle_ = 45.0;
    double maxAngle_ = 270.0;
    double thickness_ = 5.0;
    double position_ = 0.0;
    bool bipolar_ = false;
    // The arcs (firstArc, secondArc) whose geometry must be rebuilt.
    int dirtyArcs_ = 0;
    // Colours, thickness or pixel ratio changed: every arc.
    bool fullRebuild_ = true;
    // The size changed: the centring translation.
    bool transformDirty_ = true;
};

}  // namespace vq::odr::renderer
