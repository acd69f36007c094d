#pragma once

#include <QColor>
#include <QSGGeometry>

#include <cstdint>

class QQuickItem;
class QSGGeometryNode;

// What the custom items share to draw vertex-coloured triangle strips into
// the scene graph.
namespace vq::odr::renderer {

// The colour as four bytes red, green, blue, alpha (red in the lowest byte),
// each colour byte premultiplied by alpha; every conversion truncates.
std::uint32_t premultipliedRgba(const QColor& color);

// Fills one vertex with its position and a colour packed by premultipliedRgba.
void makeColoredPoint(QSGGeometry::ColoredPoint2D& point, float x, float y, std::uint32_t rgba);

// Fills `count` vertices at the same y from parallel lists of x positions and
// packed colours.
void writeColoredRow(QSGGeometry::ColoredPoint2D* points, float y, const float* xs, const std::uint32_t* colors,
                     int count);

// Writes only the colour bytes of a vertex.
void setPointColor(QSGGeometry::ColoredPoint2D& point, std::uint32_t rgba);

// Gives the node its own empty geometry (coloured 2D points, 16-bit indices,
// one triangle strip) and a vertex-colour material, both owned by the node.
void initColoredStripNode(QSGGeometryNode& node);

// Leaves the node's geometry with one transparent vertex and no indices:
// nothing is drawn. Marks the geometry dirty.
void clearColoredStrip(QSGGeometryNode& node);

// The window's effective device pixel ratio, else the application's.
float itemDevicePixelRatio(const QQuickItem& item);

}  // namespace vq::odr::renderer
