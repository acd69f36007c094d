/*
 * Draws a bar with one highlighted segment as a single indexed triangle strip. A setter or a new
 * size marks the item dirty, and the next updatePaintNode turns index and count into a segment
 * with segmentOf, allocates the buffers for the current mode and has fill write them. Positions
 * and colours both live in the vertices, so each change leads to the same full rebuild.
 */
#include "qml/items/horizontal_discrete_indicator.hpp"

#include "qml/items/colored_strip.hpp"

#include <QSGGeometryNode>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vq::odr::renderer {
namespace {

class HorizontalDiscreteIndicatorNode : public QSGGeometryNode {
public:
    HorizontalDiscreteIndicatorNode() { initColoredStripNode(*this); }
};

// Plain: two rows of six vertices.
constexpr quint16 plainIndices[] = {0, 6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11};
// Overdraw: top fringe, right fringe, body from right to left, left fringe,
// bottom fringe, joined by degenerate triangles.
constexpr quint16 overdrawIndices[] = {6,  0,  7,  1,  8,  2,  9,  3,  10, 4,  11, 5,  12, 13, 21,
                                       21, 20, 12, 19, 11, 18, 10, 17, 9,  16, 8,  15, 7,  6,  6,
                                       14, 15, 22, 16, 23, 17, 24, 18, 25, 19, 26, 20, 27, 21};

// The defaults stand for no segment: in plain mode start and length 0 squeeze the value's columns
// to zero width at the left end, so fill needs no extra case there.
struct Segment {
    bool valid = false;
    float start = 0.0f;
    float length = 0.0f;
};

// Each value owns an equal share of the width, at least 6 units long; the
// last one ends at the right end.
Segment segmentOf(int index, int numValues, float w)
{
    // This also turns away a count of zero or less, as no index can be both at least 0 and below
    // it, so the division that follows never sees 0.
    if (index < 0 || index >= numValues)
        return {};
    float step = w / static_cast<float>(numValues);
    // For a width of 60 and 20 values the share is 3, too short, so the step becomes 54 / 20 =
    // 2.7: index 10 starts at 27 and is 6 long, overlapping its neighbours' places.
    if (step < 6.0f)
        step = (w - 6.0f) / static_cast<float>(numValues);
    const float length = std::max(step, 6.0f);
    // The limit w - length stops rounding in index * step from pushing the segment past the bar.
    // With a width of 100 and 4 values, index 3 starts at 75 and is 25 long.
    return {true, std::min(static_cast<float>(index) * step, w - length), length};
}

// The geometry must already be allocated for the same mode, because rows and indices are written
// straight into its buffers. The index tables rely on the row order and row lengths used here, so
// these have to change together.
void fill(QSGGeometry& geometry, float w, float h, Segment segment, std::uint32_t a, std::uint32_t b,
          bool overdraw)
{
    QSGGeometry::ColoredPoint2D* points = geometry.vertexDataAsColoredPoint2D();
    const float start = segment.start;
    const float end = segment.start + segment.length;
    if (!overdraw) {
        // Each edge of the segment has two vertices at the same x, one per colour, which makes the
        // change of colour sharp. A segment from 25 to 50 in a width of 100 gives 0, 25, 25, 50,
        // 50, 100.
        const float xs[] = {0.0f, start, start, end, end, w};
        const std::uint32_t colors[] = {b, b, a, a, b, b};
        writeColoredRow(points, 0.0f, xs, colors, 6);
        writeColoredRow(points + 6, h, xs, colors, 6);
        std::copy(std::begin(plainIndices), std::end(plainIndices), geometry.indexDataAsUShort());
        return;
    }
    // Without a segment the value's columns collapse onto the left fringe.
    const float xa = segment.valid ? start : 0.5f;
    // From xa to xb the bar's colour blends into the value's, and from xc to xd back again. Where
    // all four are equal, the value's quads have no width and draw nothing.
    const float xb = segment.valid ? start + 0.5f : 0.5f;
    const float xc = segment.valid ? end : 0.5f;
    const float xd = segment.valid ? end + 0.5f : 0.5f;
    // The outer rows stop half a unit short of both ends, which cuts the corners off diagonally.
    const float edgeXs[] = {0.5f, xa, xb, xc, xd, w - 0.5f};
    const std::uint32_t clear[] = {0, 0, 0, 0, 0, 0};
    const float innerXs[] = {0.0f, 0.5f, xa, xb, xc, xd, w - 0.5f, w};
    // The 0 at each end is transparent, so interpolation fades the bar out across its last half
    // unit.
    const std::uint32_t innerColors[] = {0, b, b, a, a, b, b, 0};
    writeColoredRow(points, 0.0f, edgeXs, clear, 6);
    writeColoredRow(points + 6, 0.5f, innerXs, innerColors, 8);
    writeColoredRow(points + 14, h - 0.5f, innerXs, innerColors, 8);
    writeColoredRow(points + 22, h, edgeXs, clear, 6);
    std::copy(std::begin(overdrawIndices), std::end(overdrawIndices), geometry.indexDataAsUShort());
}

}  // namespace

HorizontalDiscreteIndicator::HorizontalDiscreteIndicator(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

// Several changes before the next frame still cost a single rebuild, since update() only schedules
// one.
void HorizontalDiscreteIndicator::markDirty()
{
    dirty_ = true;
    update();
}

void HorizontalDiscreteIndicator::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    markDirty();
    emit colorChanged();
}

void HorizontalDiscreteIndicator::setBackgroundColor(const QColor& color)
{
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    markDirty();
    emit backgroundColorChanged();
}

// The range is checked by segmentOf at paint time, so index and numValues can be set in either
// order.
void HorizontalDiscreteIndicator::setIndex(int index)
{
    if (index == index_)
        return;
    index_ = index;
    markDirty();
    emit indexChanged();
}

void HorizontalDiscreteIndicator::setNumValues(int numValues)
{
    if (numValues == numValues_)
        return;
    numValues_ = numValues;
    markDirty();
    emit numValuesChanged();
}

void HorizontalDiscreteIndicator::setOverdraw(bool overdraw)
{
    if (overdraw == overdraw_)
        return;
    overdraw_ = overdraw;
    markDirty();
    emit overdrawChanged();
}

void HorizontalDiscreteIndicator::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged)
        markDirty();
}

// The vertices hold positions in item units, so they must follow every new size.
void HorizontalDiscreteIndicator::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    markDirty();
}

QSGNode* HorizontalDiscreteIndicator::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        node = new HorizontalDiscreteIndicatorNode;
        dirty_ = true;  // a new node holds no geometry yet
    }
    if (dirty_) {
        dirty_ = false;
        const auto w = static_cast<float>(width());
        QSGGeometry& geometry = *node->geometry();
        // The two modes need different buffer sizes. The 28 vertices are the rows of 6, 8, 8 and 6
        // that fill writes.
        if (overdraw_)
            geometry.allocate(28, static_cast<int>(std::size(overdrawIndices)));
        else
            geometry.allocate(12, static_cast<int>(std::size(plainIndices)));
        fill(geometry, w, static_cast<float>(height()), segmentOf(index_, numValues_, w), premultipliedRgba(color_),
             premultipliedRgba(backgroundColor_), overdraw_);
        // Tells the scene graph that the vertex data changed, as it does not notice writes to the
        // buffers.
        node->markDirty(QSGNode::DirtyGeometry);
    }
    return node;
}

}  // namespace vq::odr::renderer
