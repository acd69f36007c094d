/*
 * Draws a power symbol, a vertical stroke inside the opening of a ring, as one triangle strip
 * under a transform node that centres it. buildSymbol lays out the whole shape and records in
 * solidVertices which vertices carry the colour. A change of colour alone then rewrites just those
 * vertices, while size, thickness and pixel ratio lead to a full rebuild. updatePaintNode picks
 * between the two from geometryDirty_ and colorDirty_.
 */
#include "qml/items/power_button.hpp"

#include "qml/items/colored_strip.hpp"

#include <QSGGeometryNode>
#include <QSGTransformNode>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace vq::odr::renderer {
namespace {

constexpr double degrees = 0.017453292;
// The ring runs clockwise from 17 degrees right of the top, around the
// bottom, to 17 degrees left of the top.
constexpr double ringStart = 197.0 * degrees;
// This leaves 360 - 326 = 34 degrees open at the top for the stroke.
constexpr float ringSpan = 5.689773f;  // 326 degrees
// Rows of 2, 4, 4 and 2. The ring's vertices follow from index 12, which is also where
// strokeIndices ends.
constexpr int strokeVertices = 12;
// The stroke with its fringes and chamfered corners, then degenerate
// triangles leading into the ring.
constexpr quint16 strokeIndices[] = {2, 0, 3, 1, 4, 5, 9, 9, 8, 4, 7, 3, 2, 2, 6, 7, 10, 7, 11, 8, 9, 9, 12};

// The list must match the geometry the node holds at the moment, since its entries are used as
// vertex indices without a check.
class PowerButtonNode : public QSGGeometryNode {
public:
    PowerButtonNode() { initColoredStripNode(*this); }

    // Every vertex that carries the solid colour.
    std::vector<int> solidVertices;
};

// The fringes lie inside the thickness. For a side of 100 and a thickness of 10 the stroke spans x
// 45 to 55 and y 0 to 38.2, solid from 45.5 to 54.5.
void buildStroke(QSGGeometry::ColoredPoint2D* points, std::vector<int>& solid, float side, float thickness,
                 std::uint32_t rgba)
{
    const float left = (side - thickness) / 2.0f;
    const float right = (side + thickness) / 2.0f;
    const float bottom = 0.382f * side;
    const float edgeXs[] = {left + 0.5f, right - 0.5f};
    const std::uint32_t clear[] = {0, 0, 0, 0};
    const float innerXs[] = {left, left + 0.5f, right - 0.5f, right};
    const std::uint32_t innerColors[] = {0, rgba, rgba, 0};
    writeColoredRow(points, 0.0f, edgeXs, clear, 2);
    writeColoredRow(points + 2, 0.5f, innerXs, innerColors, 4);
    writeColoredRow(points + 6, bottom - 0.5f, innerXs, innerColors, 4);
    writeColoredRow(points + 10, bottom, edgeXs, clear, 2);
    // The two middle vertices of each inner row; those rows start at 2 and 6.
    solid.insert(solid.end(), {3, 4, 7, 8});
}

// Both ends of the ring stand vertical beside the stroke: the outer fringe
// vertex of the end line goes straight above its solid outer vertex, and the
// inner vertices of the lines up to that x go straight below it.
void squareRingEnds(QSGGeometry::ColoredPoint2D* ring, int segments, const float (&radii)[4], float p)
{
    // Vertices are stored ring by ring, from the outer fringe (0) over the solid outer (1) and
    // solid inner (2) to the inner fringe (3), with one vertex per line in each.
    const int lines = segments + 1;
    auto at = [&](int ringIndex, int line) -> QSGGeometry::ColoredPoint2D& { return ring[ringIndex * lines + line]; };
    const float depth = radii[1] - radii[2];

    // The solid outer vertex is the anchor and stays put. Only positions change in this function,
    // so the colours and solidVertices remain valid.
    const QSGGeometry::ColoredPoint2D startEdge = at(1, 0);
    at(0, 0).x = startEdge.x;
    at(0, 0).y = startEdge.y - p;
    // The ring starts right of the centre, where inner vertices lie further left than the anchor.
    // Each is pulled onto the anchor's x until the ring itself has passed that x; the last line is
    // left to the other end.
    for (int k = 0; k <= segments - 1 && startEdge.x >= at(2, k).x; ++k) {
        at(2, k).x = startEdge.x;
        at(2, k).y = startEdge.y + depth;
        at(3, k).x = startEdge.x;
        at(3, k).y = startEdge.y + depth + p;
    }

    const QSGGeometry::ColoredPoint2D endEdge = at(1, segments);
    at(0, segments).x = endEdge.x;
    at(0, segments).y = endEdge.y - p;
    for (int k = segments; k >= 1 && endEdge.x <= at(2, k).x; --k) {
        at(2, k).x = endEdge.x;
        at(2, k).y = endEdge.y + depth;
        at(3, k).x = endEdge.x;
        at(3, k).y = endEdge.y + depth + p;
    }
}

void buildSymbol(PowerButtonNode& node, float side, float thickness, float devicePixelRatio, std::uint32_t rgba)
{
    // One device pixel in item units, 0.5 at a ratio of 2.
    const float p = 1.0f / devicePixelRatio;
    // Must come before the early return: the emptied geometry has one vertex, and a later change
    // of colour would otherwise write through old indices beyond it.
    node.solidVertices.clear();
    if (thickness < 2.0f * p || side < 6.0f) {
        clearColoredStrip(node);
        return;
    }
    // The ring touches the bottom of the square; its top lies at 0.012 side.
    const float outer = side * 0.988f / 2.0f;
    // A side of 100 gives an outer radius of 49.4 and a centre at (50, 50.6), so the ring reaches
    // from y 1.2 to 100.
    const float centreX = side / 2.0f;
    const float centreY = side - outer;
    // About one segment per 3 units of arc: a radius of 49.4 has an arc of 281 units and gets 94.
    // The cap of 100 means at most 12 + 4 * 101 = 416 vertices, well within 16-bit indices.
    const int segments = std::clamp(static_cast<int>(std::ceil(outer * ringSpan / 3.0f)), 8, 100);
    const int lines = segments + 1;
    // The band includes both fringes. With an outer radius of 49.4, thickness 5 and p 1 it is 6,
    // and the radii are 49.4, 48.4, 44.4 and 43.4. On a small ring it shrinks to outer - p, which
    // keeps the innermost radius at p instead of below zero.
    const float band = outer < thickness + 1.0f ? outer - p : thickness + 1.0f;
    const float inner = outer - p - (band - 2.0f * p);
    const float radii[4] = {outer, outer - p, inner, inner - p};

    QSGGeometry* geometry = node.geometry();
    // Three bands between the four rings take two indices per line each, hence 6 * lines.
    geometry->allocate(strokeVertices + 4 * lines, 6 * lines + static_cast<int>(std::size(strokeIndices)));
    node.solidVertices.reserve(4 + 2 * static_cast<std::size_t>(lines));
    QSGGeometry::ColoredPoint2D* points = geometry->vertexDataAsColoredPoint2D();
    buildStroke(points, node.solidVertices, side, thickness, rgba);

    QSGGeometry::ColoredPoint2D* ring = points + strokeVertices;
    float cos = static_cast<float>(qFastCos(ringStart));
    float sin = static_cast<float>(qFastSin(ringStart));
    // Sine and cosine are looked up only for the start and for one step; the loop turns the
    // direction by that step using the angle sum formulas.
    const double step = static_cast<double>(ringSpan) / segments;
    const auto stepCos = static_cast<float>(qFastCos(step));
    const auto stepSin = static_cast<float>(qFastSin(step));
    for (int k = 0; k < lines; ++k) {
        for (int j = 0; j < 4; ++j) {
            const bool fringe = j == 0 || j == 3;
            makeColoredPoint(ring[j * lines + k], centreX - radii[j] * sin, centreY + radii[j] * cos,
                             fringe ? 0 : rgba);
        }
        node.solidVertices.push_back(strokeVertices + lines + k);
        node.solidVertices.push_back(strokeVertices + 2 * lines + k);
        // The new cosine waits in a temporary because the sine still needs the old one.
        const float nextCos = cos * stepCos - sin * stepSin;
        sin = sin * stepCos + cos * stepSin;
        cos = nextCos;
    }
    // Runs after the loop, since it moves vertices the loop has placed and compares their x.
    squareRingEnds(ring, segments, radii, p);

    quint16* indices = std::copy(std::begin(strokeIndices), std::end(strokeIndices), geometry->indexDataAsUShort());
    const int n = segments;
    // The outer fringe, from the first line to the last. The indices go on right after the
    // stroke's, so the strip is never broken.
    for (int k = 0; k <= n; ++k) {
        *indices++ = static_cast<quint16>(12 + k);
        *indices++ = static_cast<quint16>(13 + n + k);
    }
    // The solid band runs back from the last line, where the previous pass ended. The triangles at
    // the turn have their corners on one vertical end line and cover no area.
    for (int k = 0; k <= n; ++k) {
        *indices++ = static_cast<quint16>(3 * n + 14 - k);
        *indices++ = static_cast<quint16>(2 * n + 13 - k);
    }
    for (int k = 0; k <= n; ++k) {
        *indices++ = static_cast<quint16>(2 * n + 14 + k);
        *indices++ = static_cast<quint16>(3 * n + 15 + k);
    }
    node.markDirty(QSGNode::DirtyGeometry);
}

}  // namespace

PowerButton::PowerButton(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void PowerButton::markColor()
{
    colorDirty_ = true;
    update();
}

void PowerButton::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    markColor();
    emit onChanged();
}

void PowerButton::setOnColor(const QColor& color)
{
    if (color == onColor_)
        return;
    onColor_ = color;
    // A colour that is not showing is only stored; setOn marks the colour dirty when it comes into
    // use.
    if (on_)
        markColor();
    emit onColorChanged();
}

void PowerButton::setOffColor(const QColor& color)
{
    if (color == offColor_)
        return;
    offColor_ = color;
    if (!on_)
        markColor();
    emit offColorChanged();
}

void PowerButton::setThickness(double thickness)
{
    thickness = std::max(thickness, 0.0);
    if (qFuzzyCompare(thickness, thickness_))
        return;
    thickness_ = thickness;
    // The colour flag is not needed, as a rebuild writes the colour too.
    geometryDirty_ = true;
    update();
    emit thicknessChanged();
}

void PowerButton::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged) {
        // The ring's fringes are one device pixel wide, so their radii depend on the ratio.
        geometryDirty_ = true;
        update();
    }
}

void PowerButton::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    transformDirty_ = true;
    geometryDirty_ = true;
    colorDirty_ = true;
    update();
}

QSGNode* PowerButton::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* root = static_cast<QSGTransformNode*>(oldNode);
    if (!root) {
        root = new QSGTransformNode;
        root->appendChildNode(new PowerButtonNode);
        transformDirty_ = true;
        geometryDirty_ = true;
    }
    auto* node = static_cast<PowerButtonNode*>(root->firstChild());

    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    const float side = std::min(w, h);
    if (transformDirty_) {
        transformDirty_ = false;
        QMatrix4x4 matrix;
        matrix.translate((w - side) / 2.0f, (h - side) / 2.0f);
        root->setMatrix(matrix);
    }
    const std::uint32_t rgba = premultipliedRgba(currentColor());
    if (geometryDirty_) {
        geometryDirty_ = false;
        // buildSymbol has the current colour, so a pending change of colour is settled with it.
        colorDirty_ = false;
        buildSymbol(*node, side, static_cast<float>(thickness_), itemDevicePixelRatio(*this), rgba);
    } else if (colorDirty_) {
        colorDirty_ = false;
        QSGGeometry::ColoredPoint2D* points = node->geometry()->vertexDataAsColoredPoint2D();
        // After clearColoredStrip the list is empty and the single transparent vertex stays
        // untouched.
        for (const int index : node->solidVertices)
            setPointColor(points[index], rgba);
        node->markDirty(QSGNode::DirtyGeometry);
    }
    return root;
}

}  // namespace vq::odr::renderer
