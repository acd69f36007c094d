#pragma once

#include "qml/items/colored_strip.hpp"

#include <QGuiApplication>
#include <QSGGeometryNode>
#include <QSGNode>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// What the item tests share: the scene graph's synchronisation step called
// without a window (the application's pixel ratio, 1 offscreen) and reading
// the vertices it made.
namespace vq::odr::renderer::testing {

template <class Item>
class Painted : public Item {
public:
    using Item::Item;

    QSGNode* paint(QSGNode* oldNode) { return this->updatePaintNode(oldNode, nullptr); }
};

class ItemTest : public ::testing::Test {
private:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication application_{argc_, argv_};
};

// Owns the node tree a test's paint calls return.
using NodeTree = std::unique_ptr<QSGNode>;

inline QSGGeometry& geometryOf(QSGNode* node)
{
    return *static_cast<QSGGeometryNode*>(node)->geometry();
}

inline std::vector<quint16> indicesOf(const QSGGeometry& geometry)
{
    const quint16* data = geometry.indexDataAsUShort();
    return {data, data + geometry.indexCount()};
}

inline std::uint32_t colorOf(const QSGGeometry::ColoredPoint2D& point)
{
    return point.r | (point.g << 8) | (point.b << 16) | (static_cast<std::uint32_t>(point.a) << 24);
}

inline float distance(const QSGGeometry::ColoredPoint2D& point, float cx, float cy)
{
    return std::hypot(point.x - cx, point.y - cy);
}

}  // namespace vq::odr::renderer::testing
