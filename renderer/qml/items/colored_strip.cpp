/*
 * Packs colours into vertices and sets up, fills and empties the vertex-coloured triangle strips
 * the items draw. A caller first runs initColoredStripNode on its node, then allocates the node's
 * geometry itself before writing points into it. Colours pass through premultipliedRgba once and
 * travel as packed integers until setPointColor splits them into bytes again.
 */
#include "qml/items/colored_strip.hpp"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

namespace vq::odr::renderer {

std::uint32_t premultipliedRgba(const QColor& color)
{
    // Full red at alpha 0.5 gives 127.5, cut to 127 in both the red and the alpha byte:
    // 0x7F00007F. Alpha 0 packs to plain 0, the value the fringes use.
    const float alpha = color.alphaF();
    const auto red = static_cast<unsigned>(color.redF() * alpha * 255.0f);
    const auto green = static_cast<unsigned>(color.greenF() * alpha * 255.0f);
    const auto blue = static_cast<unsigned>(color.blueF() * alpha * 255.0f);
    const auto alphaByte = static_cast<unsigned>(alpha * 255.0f);
    return red | (green << 8) | (blue << 16) | (alphaByte << 24);
}

void setPointColor(QSGGeometry::ColoredPoint2D& point, std::uint32_t rgba)
{
    point.r = static_cast<unsigned char>(rgba & 0xFFu);
    point.g = static_cast<unsigned char>((rgba >> 8) & 0xFFu);
    point.b = static_cast<unsigned char>((rgba >> 16) & 0xFFu);
    point.a = static_cast<unsigned char>(rgba >> 24);
}

void makeColoredPoint(QSGGeometry::ColoredPoint2D& point, float x, float y, std::uint32_t rgba)
{
    point.x = x;
    point.y = y;
    setPointColor(point, rgba);
}

void writeColoredRow(QSGGeometry::ColoredPoint2D* points, float y, const float* xs, const std::uint32_t* colors,
                     int count)
{
    for (int i = 0; i < count; ++i)
        makeColoredPoint(points[i], xs[i], y, colors[i]);
}

void initColoredStripNode(QSGGeometryNode& node)
{
    // There is no room for vertices yet, so nothing may be written before allocate().
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0,
                                     QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    node.setGeometry(geometry);
    node.setMaterial(new QSGVertexColorMaterial);
    // Without the two Owns flags, deleting the node would leak its geometry and material.
    node.setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial | QSGNode::OwnedByParent);
}

void clearColoredStrip(QSGGeometryNode& node)
{
    QSGGeometry* geometry = node.geometry();
    geometry->allocate(1, 0);
    makeColoredPoint(geometry->vertexDataAsColoredPoint2D()[0], 0.0f, 0.0f, 0);
    node.markDirty(QSGNode::DirtyGeometry);
}

float itemDevicePixelRatio(const QQuickItem& item)
{
    // An item that is not in a window has no window ratio to ask for.
    if (const QQuickWindow* window = item.window())
        return static_cast<float>(window->effectiveDevicePixelRatio());
    return static_cast<float>(qGuiApp->devicePixelRatio());
}

}  // namespace vq::odr::renderer
