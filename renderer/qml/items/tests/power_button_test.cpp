/*
 * Checks the vertices and indices a power button produces, without a window. The fixture keeps the
 * node tree from the first paint and hands it back on later ones, so a test can change a property,
 * paint again and see what was rewritten or kept. The common start is a 42-unit button of
 * thickness 3, with 12 vertices for the stroke followed by 4 × 41 for the ring. Geometry can be
 * read only after a paint, and pointers into it should be fetched again once a paint may have
 * resized it.
 */
#include "qml/items/power_button.hpp"
#include "qml/items/tests/painted_item.hpp"

#include <QSGTransformNode>
#include <QSignalSpy>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vq::odr::renderer::testing {
namespace {

const QColor onColor{255, 200, 0};
// An alpha below 255 makes the premultiplied vertex colour differ from the plain one: 60 × 200 /
// 255 is about 47.
const QColor offColor{60, 60, 60, 200};

class PowerButtonTest : public ItemTest {
protected:
    PowerButtonTest()
    {
        button.setSize({42, 42});
        button.setThickness(3);
        button.setOnColor(onColor);
        button.setOffColor(offColor);
    }

    QSGTransformNode* paint()
    {
        // The first call passes null and the tree takes the new root; later calls rely on the
        // button returning that same root, which the tree still owns.
        QSGNode* root = button.paint(tree.get());
        if (!tree)
            tree.reset(root);
        return static_cast<QSGTransformNode*>(root);
    }

    QSGGeometry& geometry() { return geometryOf(tree->firstChild()); }

    const QSGGeometry::ColoredPoint2D* vertices() { return geometry().vertexDataAsColoredPoint2D(); }

    // Comparisons across paints need a snapshot, because a later paint may write into the same
    // buffer.
    std::vector<QSGGeometry::ColoredPoint2D> copy()
    {
        return {vertices(), vertices() + geometry().vertexCount()};
    }

    // How many vertices carry the colour.
    int countOf(const QColor& color)
    {
        const auto n = geometry().vertexCount();
        return static_cast<int>(std::count_if(vertices(), vertices() + n, [&](const auto& v) {
            return colorOf(v) == premultipliedRgba(color);
        }));
    }

    Painted<PowerButton> button;
    NodeTree tree;
};

bool samePositions(const std::vector<QSGGeometry::ColoredPoint2D>& a, const std::vector<QSGGeometry::ColoredPoint2D>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& p, const auto& q) { return p.x == q.x && p.y == q.y; });
}

TEST_F(PowerButtonTest, StrokeAndRingOfA42UnitButton)
{
    paint();
    // Vertices: 12 + 4 × 41 = 176. Indices: 23 for the stroke + 3 runs × 82 = 269. Solid vertices:
    // 4 in the stroke + 2 × 41 in the ring = 86.
    ASSERT_EQ(geometry().vertexCount(), 176);
    ASSERT_EQ(geometry().indexCount(), 269);
    EXPECT_EQ(countOf(offColor), 86);
    const auto transparent = std::count_if(vertices(), vertices() + 176, [](const auto& v) { return colorOf(v) == 0; });
    EXPECT_EQ(transparent, 176 - 86);

    const std::vector<quint16> indices = indicesOf(geometry());
    // The list ends on 12, the ring's first vertex, and the ring's indices begin with 12 again;
    // with 9 doubled as well, the linking triangles have no area.
    const std::vector<quint16> stroke{2, 0, 3, 1, 4, 5, 9, 9, 8, 4, 7, 3, 2, 2, 6, 7, 10, 7, 11, 8, 9, 9, 12};
    EXPECT_EQ(std::vector<quint16>(indices.begin(), indices.begin() + 23), stroke);
    // The ring's three runs, 40 segments.
    const int n = 40;
    for (int k = 0; k <= n; ++k) {
        // The first run goes forward from vertex 12, the second backward from 134 and the third
        // forward again, so each run starts at the end where the previous one stopped.
        EXPECT_EQ(indices[23 + 2 * k], 12 + k);
        EXPECT_EQ(indices[23 + 2 * k + 1], 13 + n + k);
        EXPECT_EQ(indices[23 + 2 * (n + 1) + 2 * k], 3 * n + 14 - k);
        EXPECT_EQ(indices[23 + 4 * (n + 1) + 2 * k + 1], 3 * n + 15 + k);
    }

    // The stroke: x from 19.5 to 22.5, y from 0 to 0.382 × 42.
    const QSGGeometry::ColoredPoint2D* v = vertices();
    EXPECT_FLOAT_EQ(v[2].x, 19.5f);
    EXPECT_FLOAT_EQ(v[5].x, 22.5f);
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    EXPECT_NEAR(v[10].y, 16.044f, 1e-4);
    for (const int solid : {3, 4, 7, 8})
        EXPECT_EQ(colorOf(v[solid]), premultipliedRgba(offColor));

    // Ring lines away from the ends: radii 20.748 to 16.748 around
    // (21, 21.252), the fringes transparent.
    for (const int k : {5, 20, 35}) {
        SCOPED_TRACE(k);
        // Two solid units between two one-unit fringes, counted half each, make the thickness of
        // 3; 21.252 + 20.748 = 42 reaches the bottom.
        const float radii[] = {20.748f, 19.748f, 17.748f, 16.748f};
        for (int ring = 0; ring < 4; ++ring) {
            const auto& point = v[12 + ring * (n + 1) + k];
            EXPECT_NEAR(distance(point, 21.0f, 21.252f), radii[ring], 1e-3);
            EXPECT_EQ(colorOf(point) == 0, ring == 0 || ring == 3);
        }
    }
}

TEST_F(PowerButtonTest, TheRingEndsStandSquareBesideTheStroke)
{
    paint();
    const int n = 40;
    const QSGGeometry::ColoredPoint2D* v = vertices();
    auto at = [&](int ring, int line) { return v[12 + ring * (n + 1) + line]; };
    for (const int end : {0, n}) {
        SCOPED_TRACE(end);
        const auto edge = at(1, end);
        // The four end points share one x and step by 1, 2 and 1 in y, the same widths as along
        // the radius elsewhere.
        EXPECT_FLOAT_EQ(at(0, end).x, edge.x);
        EXPECT_FLOAT_EQ(at(0, end).y, edge.y - 1.0f);
        EXPECT_FLOAT_EQ(at(2, end).x, edge.x);
        EXPECT_NEAR(at(2, end).y, edge.y + 2.0f, 1e-4);
        EXPECT_FLOAT_EQ(at(3, end).x, edge.x);
        EXPECT_NEAR(at(3, end).y, edge.y + 3.0f, 1e-4);
    }
    // Symmetric about the stroke, right of it at the start.
    EXPECT_GT(at(1, 0).x, 22.5f);
    EXPECT_NEAR(at(1, 0).x + at(1, n).x, 42.0f, 0.01f);
    // The next line is not moved.
    EXPECT_NEAR(distance(at(2, 1), 21.0f, 21.252f), 17.748f, 1e-3);
}

TEST_F(PowerButtonTest, TogglingRewritesOnlyTheColours)
{
    paint();
    const auto before = copy();
    const void* data = geometry().vertexData();

    button.setOn(true);
    paint();
    // The same address shows that the vertex buffer was rewritten in place, not allocated again.
    EXPECT_EQ(geometry().vertexData(), data);
    EXPECT_TRUE(samePositions(copy(), before));
    EXPECT_EQ(countOf(onColor), 86);
    EXPECT_EQ(countOf(offColor), 0);

    button.setOn(false);
    paint();
    EXPECT_EQ(geometry().vertexData(), data);
    const auto after = copy();
    EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size() * sizeof(after[0])), 0);
}

TEST_F(PowerButtonTest, TheHiddenStatesColourShowsWhenTheStateSwitches)
{
    paint();
    button.setOn(true);
    paint();
    QSignalSpy spy(&button, &PowerButton::offColorChanged);
    button.setOffColor(Qt::green);
    EXPECT_EQ(spy.count(), 1);
    paint();
    // The new off colour is stored and announced, but not drawn while the button is on.
    EXPECT_EQ(countOf(onColor), 86);
    button.setOn(false);
    paint();
    EXPECT_EQ(countOf(Qt::green), 86);

    button.setOnColor(Qt::red);
    paint();
    EXPECT_EQ(countOf(Qt::green), 86);
    button.setOffColor(Qt::white);
    paint();
    EXPECT_EQ(countOf(Qt::white), 86);
}

TEST_F(PowerButtonTest, DrawsInTheLargestCentredSquare)
{
    button.setSize({80, 40});
    // The square has side 40 and starts at (80 − 40) / 2 = 20; its vertices stay in its own
    // coordinates, 0 to 40.
    EXPECT_EQ(paint()->matrix().map(QPointF(0, 0)), QPointF(20, 0));
    const QSGGeometry::ColoredPoint2D* v = vertices();
    for (int i = 0; i < geometry().vertexCount(); ++i) {
        EXPECT_GE(v[i].x, 0.0f);
        EXPECT_LE(v[i].x, 40.0f);
        EXPECT_LE(v[i].y, 40.0f);
    }
    // The ring touches the bottom of the square.
    EXPECT_NEAR(std::max_element(v, v + geometry().vertexCount(), [](auto& a, auto& b) { return a.y < b.y; })->y,
                40.0f, 0.01f);
}

TEST_F(PowerButtonTest, EmptyBelowTwoPixelsAndRebuiltAfter)
{
    paint();
    button.setThickness(1);
    paint();
    EXPECT_EQ(geometry().vertexCount(), 1);
    EXPECT_EQ(geometry().indexCount(), 0);
    // Colour changes in between touch no vertex.
    button.setOn(true);
    button.setOnColor(Qt::blue);
    paint();
    EXPECT_EQ(geometry().vertexCount(), 1);
    EXPECT_EQ(colorOf(vertices()[0]), 0u);

    button.setThickness(3);
    paint();
    EXPECT_EQ(geometry().vertexCount(), 176);
    // The rebuild picks up both the state and the colour set while there was nothing to draw.
    EXPECT_EQ(countOf(Qt::blue), 86);

    // The square's side is now 5, too small for thickness 3.
    button.setSize({5, 42});
    paint();
    EXPECT_EQ(geometry().vertexCount(), 1);
}

TEST_F(PowerButtonTest, SettersCompareStoreAndNotify)
{
    QSignalSpy onSpy(&button, &PowerButton::onChanged);
    QSignalSpy thicknessSpy(&button, &PowerButton::thicknessChanged);
    QSignalSpy onColorSpy(&button, &PowerButton::onColorChanged);
    button.setOn(true);
    button.setOn(true);
    EXPECT_EQ(onSpy.count(), 1);
    button.setThickness(-2);
    // The −2 was stored as 0, so this write is no change and the count stays at 1.
    button.setThickness(0);
    EXPECT_EQ(button.thickness(), 0.0);
    EXPECT_EQ(thicknessSpy.count(), 1);
    button.setOnColor(onColor);
    EXPECT_EQ(onColorSpy.count(), 0);

    const PowerButton fresh;
    EXPECT_EQ(fresh.onColor(), QColor("#FBD91A"));
    EXPECT_EQ(fresh.offColor(), QColor("#323232"));
    EXPECT_EQ(fresh.thickness(), 5.0);
    EXPECT_FALSE(fresh.on());
}

TEST_F(PowerButtonTest, ANewTreeIsBuiltWhole)
{
    // This tree is destroyed at once. The next paint gets null although no property has changed,
    // and must still fill the geometry.
    NodeTree(button.paint(nullptr));
    NodeTree again(button.paint(nullptr));
    EXPECT_EQ(geometryOf(again->firstChild()).vertexCount(), 176);
}

}  // namespace
}  // namespace vq::odr::renderer::testing
