/*
 * Draws a bar split at the value into a filled left part and a background right part, as one
 * indexed triangle strip. Setters and size changes set dirty_ and request a frame; updatePaintNode
 * then sizes the buffers for the mode and lets fill write all rows and indices anew. While dirty_
 * is unset, the node keeps the vertices of its last build.
 */
#include "qml/items/horizontal_indicator.hpp"

#include "qml/items/colored_strip.hpp"

#include <QSGGeometryNode>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vq::odr::renderer {
namespace {

class HorizontalIndicatorNode : public QSGGeometryNode {
public:
    HorizontalIndicatorNode() { initColoredStripNode(*this); }
};

// Plain: two rows of four vertices.
constexpr quint16 plainIndices[] = {0, 4, 1, 5, 2, 6, 3, 7};
// Overdraw: transparent edge rows of four, inner rows of six.
constexpr quint16 overdrawIndices[] = {4,  0,  5,  1,  6,  2,  7,  3,  8,  9,  15, 15, 14, 8,  13, 7,
                                       12, 6,  11, 5,  4,  4,  10, 11, 16, 12, 17, 13, 18, 14, 19, 15};

// Here x is the split in item units, a the packed colour to its left and b the one to its right.
// The buffers must have been allocated for the same value of overdraw, since nothing here checks
// their size.
void fill(QSGGeometry& geometry, float w, float h, float x, std::uint32_t a, std::uint32_t b, bool overdraw)
{
    QSGGeometry::ColoredPoint2D* points = geometry.vertexDataAsColoredPoint2D();
    if (!overdraw) {
        // The split appears twice, once per colour, for a hard edge: a width of 200 with the value
        // 0.25 gives 0, 50, 50, 200. At value 0 the left quad has no width and only the background
        // shows.
        const float xs[] = {0.0f, x, x, w};
        const std::uint32_t colors[] = {a, a, b, b};
        writeColoredRow(points, 0.0f, xs, colors, 4);
        writeColoredRow(points + 4, h, xs, colors, 4);
        std::copy(std::begin(plainIndices), std::end(plainIndices), geometry.indexDataAsUShort());
        return;
    }
    // Leaving out 0 and w here bevels the four corners of the fringe.
    const float edgeXs[] = {0.5f, x, x + 0.5f, w - 0.5f};
    const std::uint32_t clear[] = {0, 0, 0, 0};
    // Between x and x + 0.5 the colour runs from a to b, so the ramp lies on the background side
    // of the split.
    const float innerXs[] = {0.0f, 0.5f, x, x + 0.5f, w - 0.5f, w};
    const std::uint32_t innerColors[] = {0, a, a, b, b, 0};
    // The rows start at vertices 0, 4, 10 and 16, and overdrawIndices is written for exactly these
    // offsets.
    writeColoredRow(points, 0.0f, edgeXs, clear, 4);
    writeColoredRow(points + 4, 0.5f, innerXs, innerColors, 6);
    writeColoredRow(points + 10, h - 0.5f, innerXs, innerColors, 6);
    writeColoredRow(points + 16, h, edgeXs, clear, 4);
    std::copy(std::begin(overdrawIndices), std::end(overdrawIndices), geometry.indexDataAsUShort());
}

}  // namespace

HorizontalIndicator::HorizontalIndicator(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

// Asks for a repaint as well as setting the flag, because updatePaintNode runs only for items that
// requested an update.
void HorizontalIndicator::markDirty()
{
    dirty_ = true;
    update();
}

void HorizontalIndicator::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    markDirty();
    emit colorChanged();
}

void HorizontalIndicator::setBackgroundColor(const QColor& color)
{
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    markDirty();
    emit backgroundColorChanged();
}

void HorizontalIndicator::setValue(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    // Comparing after the clamp means that a value of 1.5 on a full bar changes nothing and emits
    // no signal.
    if (qFuzzyCompare(value, value_))
        return;
    value_ = value;
    markDirty();
    emit valueChanged();
}

void HorizontalIndicator::setOverdraw(bool overdraw)
{
    if (overdraw == overdraw_)
        return;
    overdraw_ = overdraw;
    markDirty();
    emit overdrawChanged();
}

void HorizontalIndicator::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged)
        markDirty();
}

// The split is stored as an absolute x, so a new width moves it even though the value stays the
// same.
void HorizontalIndicator::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    markDirty();
}

QSGNode* HorizontalIndicator::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        node = new HorizontalIndicatorNode;
        // Setting the flag here makes a replaced node get its vertices although no property
        // changed.
        dirty_ = true;  // a new node holds no geometry yet
    }
    if (dirty_) {
        dirty_ = false;
        const auto w = static_cast<float>(width());
        QSGGeometry& geometry = *node->geometry();
        // Allocation comes before fill takes its pointers, as it may replace the buffers. The
        // overdraw count is 4 + 6 + 6 + 4 vertices.
        if (overdraw_)
            geometry.allocate(20, static_cast<int>(std::size(overdrawIndices)));
        else
            geometry.allocate(8, static_cast<int>(std::size(plainIndices)));
        fill(geometry, w, static_cast<float>(height()), static_cast<float>(value_) * w, premultipliedRgba(color_),
             premultipliedRgba(backgroundColor_), overdraw_);
        node->markDirty(QSGNode::DirtyGeometry);
    }
    return node;
}

}  // namespace vq::odr::renderer
