/*
 * Paints the two horizontal indicators and compares their whole geometry with tables of expected
 * vertices and indices. The continuous one fills a bar up to its value, the discrete one marks one
 * segment among equal places. Both have a plain mode with hard colour edges and an overdraw mode
 * with half-unit transparent fringes inside the item. Helpers build the expected vertices row by
 * row from top to bottom, and the index tables count through the vertices in that order. The
 * remaining tests check when geometry is rebuilt and when signals are sent.
 */
#include "qml/items/horizontal_discrete_indicator.hpp"
#include "qml/items/horizontal_indicator.hpp"
#include "qml/items/tests/painted_item.hpp"

#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

namespace vq::odr::renderer::testing {
namespace {

const QColor valueColor{255, 0, 0};
// Half transparent, so the word for the bar holds a blue byte of 128 instead of 255 and shows
// whether colours are premultiplied.
const QColor barColor{0, 0, 255, 128};
// These words depend on the colours above, which are initialised first because they are defined
// first.
const std::uint32_t A = premultipliedRgba(valueColor);
const std::uint32_t B = premultipliedRgba(barColor);

struct Vertex {
    float x;
    float y;
    std::uint32_t color;
};

// Rows of vertices at one y.
std::vector<Vertex> row(float y, const std::vector<float>& xs, const std::vector<std::uint32_t>& colors)
{
    // The positions set the number of vertices, so there must be at least as many colours as
    // positions.
    std::vector<Vertex> vertices;
    for (std::size_t i = 0; i < xs.size(); ++i)
        vertices.push_back({xs[i], y, colors[i]});
    return vertices;
}

std::vector<Vertex> rows(std::initializer_list<std::vector<Vertex>> parts)
{
    // The order of the parts is the vertex numbering that the index tables rely on.
    std::vector<Vertex> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void expectGeometry(const QSGGeometry& geometry, const std::vector<Vertex>& vertices,
                    const std::vector<quint16>& indices)
{
    // Stops here on a wrong count, since the loop below reads as many vertices as expected.
    ASSERT_EQ(geometry.vertexCount(), static_cast<int>(vertices.size()));
    EXPECT_EQ(indicesOf(geometry), indices);
    EXPECT_EQ(geometry.drawingMode(), QSGGeometry::DrawTriangleStrip);
    const QSGGeometry::ColoredPoint2D* v = geometry.vertexDataAsColoredPoint2D();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        SCOPED_TRACE(i);
        // The positions along x come from divisions and products in the item, such as 9 * 3.4 =
        // 30.6, so they get a looser tolerance than y, which is 0, 0.5, the height or half a unit
        // less.
        EXPECT_NEAR(v[i].x, vertices[i].x, 1e-4);
        EXPECT_FLOAT_EQ(v[i].y, vertices[i].y);
        EXPECT_EQ(colorOf(v[i]), vertices[i].color);
    }
}

// Zigzags between the top row 0 to 3 and the bottom row 4 to 7. Vertices 1 and 2 share one x but
// not their colour, which makes a hard edge with no blending.
const std::vector<quint16> barPlainIndices{0, 4, 1, 5, 2, 6, 3, 7};
// The rows start at 0, 4, 10 and 16. The strip covers the top fringe to the right, the middle to
// the left and the bottom fringe to the right. Repeating 15 and 4 at the turns adds triangles
// without area, so that for example 8, 9, 15 and 15, 14, 8 fill the right fringe without
// overlapping, which would show with translucent colours.
const std::vector<quint16> barOverdrawIndices{4,  0,  5,  1,  6,  2,  7,  3,  8,  9,  15, 15, 14, 8,  13, 7,
                                              12, 6,  11, 5,  4,  4,  10, 11, 16, 12, 17, 13, 18, 14, 19, 15};
// The same zigzag with six vertices a row, as the segment has two hard edges.
const std::vector<quint16> segmentPlainIndices{0, 6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11};
// The same path as for the bar, with rows starting at 0, 6, 14 and 22 and the turns at 21 and 6.
const std::vector<quint16> segmentOverdrawIndices{6,  0,  7,  1,  8,  2,  9,  3,  10, 4,  11, 5,  12, 13, 21,
                                                  21, 20, 12, 19, 11, 18, 10, 17, 9,  16, 8,  15, 7,  6,  6,
                                                  14, 15, 22, 16, 23, 17, 24, 18, 25, 19, 26, 20, 27, 21};

std::vector<Vertex> barOverdraw(float w, float h, float x)
{
    // The outer rows are half a unit shorter at each end than the inner ones, which bevels the
    // transparent corners. Between x and x + 0.5 the value colour blends into the background
    // colour.
    const std::vector<float> edge{0.5f, x, x + 0.5f, w - 0.5f};
    const std::vector<float> inner{0, 0.5f, x, x + 0.5f, w - 0.5f, w};
    const std::vector<std::uint32_t> colors{0, A, A, B, B, 0};
    return rows({row(0, edge, {0, 0, 0, 0}), row(0.5f, inner, colors), row(h - 0.5f, inner, colors),
                 row(h, edge, {0, 0, 0, 0})});
}

std::vector<Vertex> segmentPlain(float w, float h, float start, float end)
{
    // Doubled positions switch the colour at once. With start equal to end the middle piece has no
    // width and only the background shows.
    const std::vector<float> xs{0, start, start, end, end, w};
    const std::vector<std::uint32_t> colors{B, B, A, A, B, B};
    return rows({row(0, xs, colors), row(h, xs, colors)});
}

std::vector<Vertex> segmentOverdraw(float w, float h, float a, float b, float c, float d)
{
    // The colour changes from a to b and back from c to d, so the segment is solid between b and c
    // only. Equal positions for all four leave no area in the segment colour.
    const std::vector<float> edge{0.5f, a, b, c, d, w - 0.5f};
    const std::vector<float> inner{0, 0.5f, a, b, c, d, w - 0.5f, w};
    const std::vector<std::uint32_t> colors{0, B, B, A, A, B, B, 0};
    return rows({row(0, edge, {0, 0, 0, 0, 0, 0}), row(0.5f, inner, colors), row(h - 0.5f, inner, colors),
                 row(h, edge, {0, 0, 0, 0, 0, 0})});
}

using IndicatorTest = ItemTest;

TEST_F(IndicatorTest, BarUpToItsValueInBothModes)
{
    struct Case {
        const char* name;
        double value;
        bool overdraw;
        std::vector<Vertex> vertices;
        std::vector<quint16> indices;
    };
    // At width 200 a value of 0.25 ends at 50. A value of 3 is limited to 1 and ends at 200, where
    // the background part remains in the strip without width, so the vertex count stays the same
    // for any value.
    const Case cases[] = {
        {"plain 0.25", 0.25, false,
         rows({row(0, {0, 50, 50, 200}, {A, A, B, B}), row(10, {0, 50, 50, 200}, {A, A, B, B})}), barPlainIndices},
        {"plain, limited to 1", 3, false,
         rows({row(0, {0, 200, 200, 200}, {A, A, B, B}), row(10, {0, 200, 200, 200}, {A, A, B, B})}),
         barPlainIndices},
        {"overdraw 0.25: B from 50.5", 0.25, true, barOverdraw(200, 10, 50), barOverdrawIndices},
        {"overdraw, limited to 0", -3, true, barOverdraw(200, 10, 0), barOverdrawIndices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted<HorizontalIndicator> bar;
        bar.setSize({200, 10});
        bar.setColor(valueColor);
        bar.setBackgroundColor(barColor);
        bar.setValue(c.value);
        bar.setOverdraw(c.overdraw);
        // The indicator returns the geometry node itself, with no transform node above it.
        NodeTree node(bar.paint(nullptr));
        expectGeometry(geometryOf(node.get()), c.vertices, c.indices);
    }
}

TEST_F(IndicatorTest, SegmentAtItsValuesPlaceOrNone)
{
    struct Case {
        const char* name;
        float width;
        int numValues;
        int index;
        bool overdraw;
        std::vector<Vertex> vertices;
        std::vector<quint16> indices;
    };
    // With 10 values in 300 units a share is 30, so index 3 covers 90 to 120. An index below 0 or
    // not below the count gives no segment, as do counts of 0 and less. The vertices are kept even
    // so, collapsed at 0 in plain mode and at 0.5, the start of the solid part, in overdraw mode.
    const Case cases[] = {
        {"an equal share", 300, 10, 3, false, segmentPlain(300, 8, 90, 120), segmentPlainIndices},
        // Shares under 6 units: step 3.4, segments 6 long, the last ending at
        // the right end.
        {"narrow, first", 40, 10, 0, false, segmentPlain(40, 8, 0, 6), segmentPlainIndices},
        {"narrow, last", 40, 10, 9, false, segmentPlain(40, 8, 30.6f, 36.6f), segmentPlainIndices},
        {"narrow, last, overdraw", 40, 10, 9, true, segmentOverdraw(40, 8, 30.6f, 31.1f, 36.6f, 37.1f),
         segmentOverdrawIndices},
        {"one value fills the bar", 100, 1, 0, false, segmentPlain(100, 8, 0, 100), segmentPlainIndices},
        {"index at the end", 300, 8, 8, false, segmentPlain(300, 8, 0, 0), segmentPlainIndices},
        {"negative index", 300, 8, -1, false, segmentPlain(300, 8, 0, 0), segmentPlainIndices},
        {"no values", 300, 0, 0, false, segmentPlain(300, 8, 0, 0), segmentPlainIndices},
        {"negative count", 300, -3, -1, true, segmentOverdraw(300, 8, 0.5f, 0.5f, 0.5f, 0.5f),
         segmentOverdrawIndices},
        {"invalid index, overdraw", 300, 8, 8, true, segmentOverdraw(300, 8, 0.5f, 0.5f, 0.5f, 0.5f),
         segmentOverdrawIndices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted<HorizontalDiscreteIndicator> bar;
        bar.setSize({c.width, 8});
        bar.setColor(valueColor);
        bar.setBackgroundColor(barColor);
        bar.setNumValues(c.numValues);
        bar.setIndex(c.index);
        bar.setOverdraw(c.overdraw);
        // Each case paints a new item from null, so nothing carries over from the case before.
        NodeTree node(bar.paint(nullptr));
        expectGeometry(geometryOf(node.get()), c.vertices, c.indices);
    }
}

TEST_F(IndicatorTest, ANewDiscreteIndicatorShowsItsWholeWidthInItsColour)
{
    Painted<HorizontalDiscreteIndicator> bar;
    bar.setSize({120, 8});
    NodeTree node(bar.paint(nullptr));
    const std::uint32_t a = premultipliedRgba(QColor("#FBD91A"));
    const std::uint32_t b = premultipliedRgba(QColor("#323232"));
    // The segment reaches from 0 to 120, which squeezes the background on both sides to no width.
    // The 12 vertices in two rows also show that overdraw is off by default.
    const std::vector<float> xs{0, 0, 0, 120, 120, 120};
    const std::vector<std::uint32_t> colors{b, b, a, a, b, b};
    expectGeometry(geometryOf(node.get()), rows({row(0, xs, colors), row(8, xs, colors)}), segmentPlainIndices);
}

// Every property and the size rebuild the geometry; an equal value does
// nothing. A rebuild overwrites the mark left in the first vertex.
template <class Item>
void expectRebuilds(Item& item, const std::vector<std::pair<std::string, std::function<void()>>>& changes,
                    bool rebuild)
{
    // The first paint builds everything and clears the pending changes, so that in the loop a
    // rebuild can only come from the change just made.
    NodeTree node(item.paint(nullptr));
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Set again for every change, as a rebuild overwrites it. The changes add up on one item,
        // so each must bring a new value of its own when a rebuild is expected.
        geometryOf(node.get()).vertexDataAsColoredPoint2D()[0].x = -99;
        change();
        // Passes the node back to be updated in place, and the same node is then read for the
        // mark.
        item.paint(node.get());
        EXPECT_EQ(geometryOf(node.get()).vertexDataAsColoredPoint2D()[0].x != -99, rebuild);
    }
}

TEST_F(IndicatorTest, EveryChangeRebuildsAndEqualValuesDoNothing)
{
    // The first pass changes every property, and the second repeats the same values, which are now
    // stored, so no mark may be lost.
    Painted<HorizontalIndicator> bar;
    bar.setSize({200, 10});
    expectRebuilds(bar,
                   {{"value", [&] { bar.setValue(0.3); }},
                    {"colour", [&] { bar.setColor(Qt::red); }},
                    {"background", [&] { bar.setBackgroundColor(Qt::blue); }},
                    {"overdraw", [&] { bar.setOverdraw(true); }},
                    {"width", [&] { bar.setWidth(150); }}},
                   true);
    // The spies are created between the two passes and therefore count only signals from setting
    // equal values.
    QSignalSpy valueSpy(&bar, &HorizontalIndicator::valueChanged);
    QSignalSpy colorSpy(&bar, &HorizontalIndicator::colorChanged);
    QSignalSpy backgroundSpy(&bar, &HorizontalIndicator::backgroundColorChanged);
    QSignalSpy overdrawSpy(&bar, &HorizontalIndicator::overdrawChanged);
    expectRebuilds(bar,
                   {{"value", [&] { bar.setValue(0.3); }},
                    {"colour", [&] { bar.setColor(Qt::red); }},
                    {"background", [&] { bar.setBackgroundColor(Qt::blue); }},
                    {"overdraw", [&] { bar.setOverdraw(true); }}},
                   false);
    EXPECT_EQ(valueSpy.count() + colorSpy.count() + backgroundSpy.count() + overdrawSpy.count(), 0);

    Painted<HorizontalDiscreteIndicator> discrete;
    discrete.setSize({200, 10});
    expectRebuilds(discrete,
                   {{"count", [&] { discrete.setNumValues(8); }},
                    {"index", [&] { discrete.setIndex(2); }},
                    {"colour", [&] { discrete.setColor(Qt::red); }},
                    {"background", [&] { discrete.setBackgroundColor(Qt::blue); }},
                    {"overdraw", [&] { discrete.setOverdraw(true); }},
                    {"width", [&] { discrete.setWidth(150); }}},
                   true);
    // The count is still 8 and the index still 2 from the pass before. The call starts with a new
    // node, since the previous one was freed when expectRebuilds returned.
    expectRebuilds(discrete,
                   {{"count", [&] { discrete.setNumValues(8); }}, {"index", [&] { discrete.setIndex(2); }}}, false);
}

TEST_F(IndicatorTest, SettersLimitCompareAndNotifyOnce)
{
    Painted<HorizontalIndicator> bar;
    QSignalSpy valueSpy(&bar, &HorizontalIndicator::valueChanged);
    // Limited to 0 before the comparison, so it equals the initial value and sends nothing.
    bar.setValue(-3);
    EXPECT_EQ(bar.value(), 0.0);
    EXPECT_EQ(valueSpy.count(), 0);  // 0 already
    bar.setValue(0.3);
    bar.setValue(0.3);
    EXPECT_EQ(valueSpy.count(), 1);
    bar.setValue(7);
    EXPECT_EQ(bar.value(), 1.0);

    // Stored as given; the item draws no segment for them.
    Painted<HorizontalDiscreteIndicator> discrete;
    QSignalSpy indexSpy(&discrete, &HorizontalDiscreteIndicator::indexChanged);
    QSignalSpy countSpy(&discrete, &HorizontalDiscreteIndicator::numValuesChanged);
    // Unlike the value of the bar, index and count are not limited by their setters. Validity
    // depends on both together, and they may be set in either order, so it matters only when the
    // segment is drawn.
    discrete.setIndex(-4);
    discrete.setIndex(-4);
    discrete.setNumValues(-2);
    EXPECT_EQ(discrete.index(), -4);
    EXPECT_EQ(discrete.numValues(), -2);
    EXPECT_EQ(indexSpy.count(), 1);
    EXPECT_EQ(countSpy.count(), 1);

    // The value is stored and the geometry marked before the signal.
    NodeTree node(bar.paint(nullptr));
    // Painted once before the handler is connected, so the new size is already in the geometry and
    // the handler's frame differs by the value alone.
    bar.setSize({100, 4});
    bar.paint(node.get());
    // No edge can lie at -1, so a handler that never ran is noticed too.
    float shownEdge = -1;
    QObject::connect(&bar, &HorizontalIndicator::valueChanged, [&] {
        bar.paint(node.get());
        // In plain mode vertex 1 is the right end of the value part.
        shownEdge = geometryOf(node.get()).vertexDataAsColoredPoint2D()[1].x;
    });
    bar.setValue(0.4);
    // 0.4 of the width 100; before the change the edge lay at 100, as the value was 1.
    EXPECT_FLOAT_EQ(shownEdge, 40.0f);
}

TEST_F(IndicatorTest, ANewNodeIsBuiltWhole)
{
    Painted<HorizontalIndicator> bar;
    bar.setSize({100, 4});
    // The temporary is destroyed at once, like nodes dropped by the scene graph. The next paint
    // gets null with no change pending and must still build the whole geometry.
    NodeTree(bar.paint(nullptr));
    NodeTree again(bar.paint(nullptr));
    EXPECT_EQ(geometryOf(again.get()).vertexCount(), 8);

    // This item never gets a size, and its geometry still has all two rows of six vertices.
    Painted<HorizontalDiscreteIndicator> discrete;
    NodeTree(discrete.paint(nullptr));
    NodeTree other(discrete.paint(nullptr));
    EXPECT_EQ(geometryOf(other.get()).vertexCount(), 12);
}

}  // namespace
}  // namespace vq::odr::renderer::testing
