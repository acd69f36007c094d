/*
 * Draws the value as one arc, or as two when bipolar, below a transform node that centres the
 * square in the item. The setters only note what is stale in dirtyArcs_, fullRebuild_ and
 * transformDirty_ and ask for a frame with update(). Qt then calls updatePaintNode while the GUI
 * thread is blocked, so it can read the members without a lock. There the flags are used up and
 * buildArcGeometry runs for the stale arcs alone.
 */
#include "qml/items/dial.hpp"

#include "qml/items/arc_geometry.hpp"
#include "qml/items/colored_strip.hpp"

#include <QSGGeometryNode>
#include <QSGTransformNode>

#include <algorithm>

namespace vq::odr::renderer {
namespace {

// Radians per degree; the members hold degrees, buildArcGeometry takes radians.
constexpr float degrees = 0.017453292f;

// One arc band of the dial.
class DialNode : public QSGGeometryNode {
public:
    DialNode() { initColoredStripNode(*this); }
};

}  // namespace

Dial::Dial(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag Qt never calls updatePaintNode.
    setFlag(ItemHasContents);
}

// Colours need this as much as thickness does, since they are stored in the vertices of both arcs.
void Dial::markForRebuild()
{
    fullRebuild_ = true;
    update();
}

void Dial::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    markForRebuild();
    emit colorChanged();
}

void Dial::setBackgroundColor(const QColor& color)
{
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    markForRebuild();
    emit backgroundColorChanged();
}

void Dial::setPosition(double position)
{
    position = std::clamp(position, 0.0, 1.0);
    // The tolerance is relative, so a step to or from 0 counts as a change however small it is.
    if (qFuzzyCompare(position, position_))
        return;
    const double old = position_;
    position_ = position;
    if (!bipolar_) {
        dirtyArcs_ |= firstArc;
    } else {
        // Old and new position both count, because the half being left must be redrawn too: 0.3 to
        // 0.7 marks both arcs, 0.6 to 0.8 only the second. Exactly 0.5 belongs to the second.
        if (old < 0.5 || position < 0.5)
            dirtyArcs_ |= firstArc;
        if (old >= 0.5 || position >= 0.5)
            dirtyArcs_ |= secondArc;
    }
    update();
    emit positionChanged();
}

void Dial::setThickness(double thickness)
{
    thickness = std::max(thickness, 0.0);
    if (qFuzzyCompare(thickness, thickness_))
        return;
    thickness_ = thickness;
    markForRebuild();
    emit thicknessChanged();
}

void Dial::setBipolar(bool bipolar)
{
    if (bipolar == bipolar_)
        return;
    bipolar_ = bipolar;
    // The first arc covers a different span in each mode, and the second has no geometry until it
    // is built.
    dirtyArcs_ = firstArc | secondArc;
    update();
    emit bipolarChanged();
}

void Dial::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged)
        markForRebuild();
}

void Dial::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fullRebuild_ = true;
    transformDirty_ = true;
    update();
}

QSGNode* Dial::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* root = static_cast<QSGTransformNode*>(oldNode);
    if (!root) {
        root = new QSGTransformNode;
        root->appendChildNode(new DialNode);
        // A new tree (the first frame, or the scene graph dropped the old
        // one) holds no geometry yet.
        fullRebuild_ = true;
        transformDirty_ = true;
    }
    // The order of the children tells the arcs apart: the first arc is the first child, the second
    // its sibling.
    auto* first = static_cast<QSGGeometryNode*>(root->firstChild());
    auto* second = static_cast<QSGGeometryNode*>(first->nextSibling());
    if (bipolar_ && !second) {
        second = new DialNode;
        root->appendChildNode(second);
    } else if (!bipolar_ && second) {
        root->removeChildNode(second);
        delete second;
        second = nullptr;
    }

    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    const float side = std::min(w, h);
    if (transformDirty_) {
        transformDirty_ = false;
        QMatrix4x4 matrix;
        // An item of 100 by 60 has a side of 60 and is shifted by 20 to the right and 0 down.
        matrix.translate((w - side) / 2.0f, (h - side) / 2.0f);
        root->setMatrix(matrix);
    }
    if (fullRebuild_) {
        fullRebuild_ = false;
        dirtyArcs_ = firstArc | secondArc;
    } else if (dirtyArcs_ == 0) {
        // The vertices from the last build still hold, so the tree goes back as it is.
        return root;
    }

    const float ratio = itemDevicePixelRatio(*this);
    const auto thickness = static_cast<float>(thickness_);
    const auto start = static_cast<float>(startAngle_) * degrees;
    if (!bipolar_) {
        if (dirtyArcs_ & firstArc)
            buildArcGeometry(*first, color_, backgroundColor_, side, start, static_cast<float>(maxAngle_) * degrees,
                             static_cast<float>(position_), thickness, ratio);
    } else {
        // Each half ends half the gap away from the top. Positions within
        // 0.0075 of the middle show both halves in the track colour.
        const double half = maxAngle_ / 2.0 - bipolarGap_ / 2.0;
        // With the fixed angles half is 135 - 3 = 132 degrees: the first arc runs from 45 to 177,
        // the second from 183 to 315, and the top lies at 180.
        if (dirtyArcs_ & firstArc) {
            // The track colour first: the value is the part between the
            // position and the top.
            const double fraction = position_ < 0.4925 ? 2.0 * position_ : 1.0;
            // Position 0.25 gives the fraction 0.5: the lower half of this arc shows the track,
            // the upper half the value.
            buildArcGeometry(*first, backgroundColor_, color_, side, start, static_cast<float>(half) * degrees,
                             static_cast<float>(fraction), thickness, ratio);
        }
        if ((dirtyArcs_ & secondArc) && second) {
            // Position 0.75 gives 2 * 0.25 = 0.5, so the value fills this arc from the top halfway
            // down.
            const double fraction = position_ > 0.5075 ? 2.0 * (position_ - 0.5) : 0.0;
            buildArcGeometry(*second, color_, backgroundColor_, side,
                             static_cast<float>(startAngle_ + half + bipolarGap_) * degrees,
                             static_cast<float>(half) * degrees, static_cast<float>(fraction), thickness, ratio);
        }
    }
    // Outside bipolar mode the second arc's bit is dropped here undrawn; setBipolar sets it again
    // when that arc returns.
    dirtyArcs_ = 0;
    return root;
}

}  // namespace vq::odr::renderer
