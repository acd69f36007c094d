#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The power symbol, a ring open at the top with a vertical stroke through
// the opening, antialiased, in the colour of its `on` state and drawn in the
// largest centred square of the item. Switching the state only rewrites the
// colours of the solid vertices.
namespace vq::odr::renderer {

class PowerButton : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor onColor READ onColor WRITE setOnColor NOTIFY onColorChanged)
    Q_PROPERTY(QColor offColor READ offColor WRITE setOffColor NOTIFY offColorChanged)
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(double thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)

public:
    explicit PowerButton(QQuickItem* parent = nullptr);

    QColor onColor() const { return onColor_; }
    QColor offColor() const { return offColor_; }
    bool on() const { return on_; }
    double thickness() const { return thickness_; }

    // A colour of the state not shown is kept for when the state switches.
    void setOnColor(const QColor& color);
    void setOffColor(const QColor& color);
    void setOn(bool on);
    // Below 0 becomes 0.
    void setThickness(double thickness);

signals:
    void offColorChanged();
    void onColorChanged();
    void onChanged();
    void thicknessChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void markColor();
    QColor currentColor() const { return on_ ? onColor_ : offColor_; }

    QColor offColor_{0x32, 0x32, 0x32};
    QColor onColor_{0xFB, 0xD9, 0x1A};
    double thickness_ = 5.0;
    bool on_ = false;
    bool geometryDirty_ = true;
    bool colorDirty_ = true;
    bool transformDirty_ = true;
};

}  // namespace vq::odr::renderer
