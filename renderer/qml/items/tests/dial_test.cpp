/*
 * Paints a dial into a node tree and checks the vertices, indices, colours and child nodes that
 * result. The root is a transform node with one arc below it, or two when bipolar. An arc consists
 * of n radial lines of four vertices, stored ring by ring from the outside in, so the vertex of
 * line i on ring r sits at r * n + i. The helpers turn that layout back into angles and runs of
 * colour. Tests set properties first and then paint; those about updates hand the previous tree
 * back in.
 */
#include "qml/items/arc_geometry.hpp"
#include "qml/items/dial.hpp"
#include "qml/items/tests/painted_item.hpp"

#include <QSGTransformNode>
#include <QSignalSpy>

#include <cmath>
#include <string>
#include <vector>

namespace vq::odr::renderer::testing {
namespace {

using PaintedDial = Painted<Dial>;

// The alpha of 100 makes the premultiplied bytes 78, 39, 19, 100 differ from the plain ones, so a
// colour stored without premultiplying is noticed. Value and track must differ from each other and
// from 0, because runs() separates the parts of an arc by colour alone and 0 stands for
// transparent lines.
const QColor value{200, 100, 50, 100};
const QColor track{0, 0, 255};

// A run of lines of one colour along the arc, with the angles (degrees) of
// its first and last line on the solid band's outer ring.
struct ColourRun {
    std::uint32_t color;
    // Both angles are equal for a run of one line, as the transparent caps are.
    double from;
    double to;
};

class DialTest : public ItemTest {
protected:
    // A square of 96 gives radius 48, and thickness 4 puts the rings at 48, 47, 45 and 44. Many
    // expected numbers below follow from these two, while position and bipolar keep their defaults
    // of 0 and false.
    DialTest()
    {
        dial.setSize({96, 96});
        dial.setThickness(4);
        dial.setColor(value);
        dial.setBackgroundColor(track);
    }

    // The first call passes null and gets a whole new tree; later calls pass that tree back, so
    // they exercise the update path and node pointers stay comparable between frames.
    QSGTransformNode* paint()
    {
        QSGNode* root = dial.paint(tree.get());
        // The tree takes over the root once only. Later paints work on the node it already holds,
        // so nothing has to be taken over again.
        if (!tree)
            tree.reset(root);
        // The cast holds because the dial's root carries the matrix that centres the square; the
        // arcs are its children.
        return static_cast<QSGTransformNode*>(root);
    }

    // Needs an earlier paint(), and for the second arc one made while bipolar, since otherwise
    // there is no sibling to read. Arc 0 is the whole arc, or the left half when bipolar.
    QSGGeometry& arc(int which) { return geometryOf(which == 0 ? tree->firstChild() : tree->firstChild()->nextSibling()); }

    // An empty arc keeps one vertex, which the integer division turns into 0 lines.
    static int lines(const QSGGeometry& geometry) { return geometry.vertexCount() / 4; }

    // The direction θ of a point seen from the square's centre, with
    // (−sin θ, cos θ) the direction of θ.
    static double angleOf(const QSGGeometry::ColoredPoint2D& point, float centre)
    {
        // Angle 0 points down, as y grows downwards, and angles run clockwise on screen: 90 is
        // left, 180 up. A point right of and below the centre at equal distances gives atan2(-d,
        // d), which is -45 degrees.
        const double angle = std::atan2(-(point.x - centre), point.y - centre) * 180.0 / M_PI;
        // atan2 ends at 180, so the right half arrives negative; adding 360 turns -45 into 315 and
        // keeps angles rising along the arc.
        return angle < 0 ? angle + 360.0 : angle;
    }

    // Walks the lines in order and merges neighbours of one colour. The caps and a change from
    // value to track therefore show up as separate runs, and an empty arc gives no runs.
    static std::vector<ColourRun> runs(const QSGGeometry& geometry, float centre)
    {
        const int n = lines(geometry);
        // Skips the outermost ring, which is transparent throughout, so that the colours read are
        // those of the band itself.
        const QSGGeometry::ColoredPoint2D* solid = geometry.vertexDataAsColoredPoint2D() + n;
        std::vector<ColourRun> result;
        for (int i = 0; i < n; ++i) {
            const double angle = angleOf(solid[i], centre);
            if (result.empty() || result.back().color != colorOf(solid[i]))
                result.push_back({colorOf(solid[i]), angle, angle});
            else
                result.back().to = angle;
        }
        return result;
    }

    PaintedDial dial;
    // Declared after the dial and so destroyed before it.
    NodeTree tree;
};

// Prints the colours as decimal words, followed by the angles, so that a failed comparison shows
// the whole arc and not just the differing run.
std::string describe(const std::vector<ColourRun>& runs)
{
    std::string text;
    for (const ColourRun& run : runs)
        text += std::to_string(run.color) + " " + std::to_string(run.from) + ".." + std::to_string(run.to) + "; ";
    return text;
}

// The caps and the transition line lie one device pixel beside their angle:
// 1.22 degrees at radius 47.
constexpr double pixel = 1.219;

void expectRuns(const std::vector<ColourRun>& actual, const std::vector<ColourRun>& expected)
{
    // The assertion leaves this function before the loop could read past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size()) << describe(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].color, expected[i].color) << i << ": " << describe(actual);
        // The tolerance covers rounding in float and in the pixel constant. It is far below the
        // 3.55 degrees between two lines of a 76-segment arc, so an end that is off by one line
        // fails.
        EXPECT_NEAR(actual[i].from, expected[i].from, 0.02) << i << ": " << describe(actual);
        EXPECT_NEAR(actual[i].to, expected[i].to, 0.02) << i << ": " << describe(actual);
    }
}

// A part with s segments has s + 1 lines, and the two caps add 2 more. One part thus has s + 3
// lines and two parts have s1 + s2 + 4: at position 0.5 that is 38 + 38 + 4 = 80 lines, or 320
// vertices.
TEST_F(DialTest, CountsOfVerticesFollowTheSegmentLimits)
{
    struct Case {
        const char* name;
        QSizeF size;
        double thickness;
        double position;
        bool bipolar;
        int first;
        int second;  // -1: no second arc
    };
    // The bipolar halves span 132 degrees each, about 110.6 units at radius 48, and get 37
    // segments. At 0.49 the short value part beside the middle falls back to the minimum of 8,
    // while its track part still rounds to 37.
    const Case cases[] = {
        // 270 degrees at radius 48: 38 segments each side of the middle.
        {"half", {96, 96}, 4, 0.5, false, 320, -1},
        {"full", {96, 96}, 4, 1.0, false, 4 * (76 + 3), -1},
        {"empty", {96, 96}, 4, 0.0, false, 4 * (76 + 3), -1},
        {"a tiny value still has 8 segments", {96, 96}, 4, 0.001, false, 4 * (8 + 76 + 4), -1},
        {"at most 100 segments a part", {400, 400}, 4, 0.5, false, 816, -1},
        {"bipolar left of the middle", {96, 96}, 4, 0.49, true, 4 * (37 + 8 + 4), 4 * (37 + 3)},
        {"smaller than 6", {5, 5}, 4, 0.5, false, 1, -1},
        {"thinner than two pixels", {96, 96}, 1.9, 0.5, false, 1, -1},
        {"bipolar and too small", {96, 5}, 4, 0.5, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedDial item;
        item.setSize(c.size);
        item.setThickness(c.thickness);
        item.setPosition(c.position);
        item.setBipolar(c.bipolar);
        NodeTree root(item.paint(nullptr));
        // The second node exists for a bipolar dial even if that is too small to draw; both arcs
        // are then empty.
        ASSERT_EQ(root->childCount(), c.second < 0 ? 1 : 2);
        const QSGGeometry& first = geometryOf(root->firstChild());
        EXPECT_EQ(first.vertexCount(), c.first);
        // Three bands (outer fringe, solid, inner fringe) use two indices per line each, so four
        // vertices of a line go with six indices. An empty arc has one vertex but no indices.
        EXPECT_EQ(first.indexCount(), c.first == 1 ? 0 : c.first / 4 * 6);
        EXPECT_EQ(first.drawingMode(), QSGGeometry::DrawTriangleStrip);
        EXPECT_EQ(first.indexType(), QSGGeometry::UnsignedShortType);
        if (c.second >= 0) {
            const QSGGeometry& second = geometryOf(root->firstChild()->nextSibling());
            EXPECT_EQ(second.vertexCount(), c.second);
            EXPECT_EQ(second.indexCount(), c.second == 1 ? 0 : c.second / 4 * 6);
        }
    }
}

TEST_F(DialTest, FourRingsWithTransparentFringesJoinedByOneStrip)
{
    dial.setPosition(0.5);
    paint();
    const QSGGeometry& geometry = arc(0);
    const int n = lines(geometry);
    ASSERT_EQ(n, 80);
    const QSGGeometry::ColoredPoint2D* v = geometry.vertexDataAsColoredPoint2D();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // The four vertices of a line lie on one ray, 1, 2 and 1 units apart.
        EXPECT_NEAR(std::hypot(v[i].x - v[n + i].x, v[i].y - v[n + i].y), 1.0, 1e-3);
        EXPECT_NEAR(std::hypot(v[n + i].x - v[2 * n + i].x, v[n + i].y - v[2 * n + i].y), 2.0, 1e-3);
        EXPECT_NEAR(std::hypot(v[2 * n + i].x - v[3 * n + i].x, v[2 * n + i].y - v[3 * n + i].y), 1.0, 1e-3);
        // The outermost and innermost rings have word 0, so interpolation fades the band out over
        // one pixel on both sides. The two rings between them share one colour per line.
        EXPECT_EQ(colorOf(v[i]), 0u);
        EXPECT_EQ(colorOf(v[3 * n + i]), 0u);
        EXPECT_EQ(colorOf(v[n + i]), colorOf(v[2 * n + i]));
    }
    // Lines without a tangential shift: rings at 48, 47, 45 and 44.
    for (const int i : {1, 20, 39, 41, 60, 78}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(distance(v[i], 48, 48), 48.0, 1e-3);
        EXPECT_NEAR(distance(v[n + i], 48, 48), 47.0, 1e-3);
        EXPECT_NEAR(distance(v[2 * n + i], 48, 48), 45.0, 1e-3);
        EXPECT_NEAR(distance(v[3 * n + i], 48, 48), 44.0, 1e-3);
    }
    const std::vector<quint16> indices = indicesOf(geometry);
    ASSERT_EQ(indices.size(), 480u);
    // The strip runs forwards along the outer fringe, backwards along the solid band and forwards
    // again along the inner fringe. Each turn happens on a single line, whose vertices are
    // collinear, so the joining triangles have no area and no extra indices are needed.
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(indices[2 * i], i);
        EXPECT_EQ(indices[2 * i + 1], n + i);
        EXPECT_EQ(indices[2 * n + 2 * i], 3 * n - 1 - i);
        EXPECT_EQ(indices[2 * n + 2 * i + 1], 2 * n - 1 - i);
        EXPECT_EQ(indices[4 * n + 2 * i], 2 * n + i);
        EXPECT_EQ(indices[4 * n + 2 * i + 1], 3 * n + i);
    }
}

TEST_F(DialTest, ColoursAlongTheArc)
{
    // Colours in the geometry are premultiplied words, so the expected runs are given in the same
    // form.
    const std::uint32_t v = premultipliedRgba(value);
    const std::uint32_t t = premultipliedRgba(track);
    struct Case {
        const char* name;
        bool bipolar;
        double position;
        std::vector<ColourRun> first;
        std::vector<ColourRun> second;
    };
    // A unipolar value ends at 45 + 270 * position. Bipolar halves run from 45 to 177 and from 183
    // to 315, and the value grows from the gap: 0.49 starts at 45 + 0.98 * 132 = 174.36, and 0.8
    // ends at 183 + 0.6 * 132 = 262.2. The colour changes between the end of one part and the next
    // line one pixel on.
    const std::vector<Case> cases{
        {"unipolar 0.3: value up to 126 degrees", false, 0.3,
         {{0, 45 - pixel, 45 - pixel}, {v, 45, 126}, {t, 126 + pixel, 315}, {0, 315 + pixel, 315 + pixel}},
         {}},
        {"unipolar 0", false, 0.0, {{0, 45 - pixel, 45 - pixel}, {t, 45, 315}, {0, 315 + pixel, 315 + pixel}}, {}},
        {"unipolar 1", false, 1.0, {{0, 45 - pixel, 45 - pixel}, {v, 45, 315}, {0, 315 + pixel, 315 + pixel}}, {}},
        {"bipolar 0.49: value from 174.36 degrees to the gap",
         true,
         0.49,
         {{0, 45 - pixel, 45 - pixel}, {t, 45, 174.36}, {v, 174.36 + pixel, 177}, {0, 177 + pixel, 177 + pixel}},
         {{0, 183 - pixel, 183 - pixel}, {t, 183, 315}, {0, 315 + pixel, 315 + pixel}}},
        {"bipolar 0.5: no value",
         true,
         0.5,
         {{0, 45 - pixel, 45 - pixel}, {t, 45, 177}, {0, 177 + pixel, 177 + pixel}},
         {{0, 183 - pixel, 183 - pixel}, {t, 183, 315}, {0, 315 + pixel, 315 + pixel}}},
        {"bipolar 0.506: inside the dead band",
         true,
         0.506,
         {{0, 45 - pixel, 45 - pixel}, {t, 45, 177}, {0, 177 + pixel, 177 + pixel}},
         {{0, 183 - pixel, 183 - pixel}, {t, 183, 315}, {0, 315 + pixel, 315 + pixel}}},
        {"bipolar 0.8: value from the gap to 262.2 degrees",
         true,
         0.8,
         {{0, 45 - pixel, 45 - pixel}, {t, 45, 177}, {0, 177 + pixel, 177 + pixel}},
         {{0, 183 - pixel, 183 - pixel}, {v, 183, 262.2}, {t, 262.2 + pixel, 315}, {0, 315 + pixel, 315 + pixel}}},
        {"bipolar 0: the whole left half",
         true,
         0.0,
         {{0, 45 - pixel, 45 - pixel}, {v, 45, 177}, {0, 177 + pixel, 177 + pixel}},
         {{0, 183 - pixel, 183 - pixel}, {t, 183, 315}, {0, 315 + pixel, 315 + pixel}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedDial item;
        item.setSize({96, 96});
        item.setThickness(4);
        item.setColor(value);
        item.setBackgroundColor(track);
        item.setBipolar(c.bipolar);
        item.setPosition(c.position);
        NodeTree root(item.paint(nullptr));
        expectRuns(runs(geometryOf(root->firstChild()), 48), c.first);
        if (c.bipolar) {
            expectRuns(runs(geometryOf(root->firstChild()->nextSibling()), 48), c.second);
        }
    }
}

TEST_F(DialTest, DrawsInTheLargestCentredSquare)
{
    // The offset is half of the spare length: (200 - 96) / 2 = 52 along the longer side and 0
    // along the other.
    for (const auto& [size, dx, dy] : {std::tuple{QSizeF(200, 96), 52.0f, 0.0f}, std::tuple{QSizeF(96, 200), 0.0f, 52.0f}}) {
        PaintedDial item;
        item.setSize(size);
        NodeTree root(item.paint(nullptr));
        const QMatrix4x4 matrix = static_cast<QSGTransformNode*>(root.get())->matrix();
        EXPECT_EQ(matrix.map(QPointF(0, 0)), QPointF(dx, dy));
        const QSGGeometry& geometry = geometryOf(root->firstChild());
        const QSGGeometry::ColoredPoint2D* v = geometry.vertexDataAsColoredPoint2D();
        // The vertices stay in the coordinates of the square, and the matrix alone moves them. The
        // limit is a little above 48 because the sideways shift puts the outer vertices of the
        // caps at about 48.01.
        for (int i = 0; i < geometry.vertexCount(); ++i)
            EXPECT_LE(distance(v[i], 48, 48), 48.1f);
    }
    // A new size moves the square again.
    paint();
    // Only the height changes, so the square keeps its side of 96 and just its offset becomes (150
    // - 96) / 2 = 27.
    dial.setSize({96, 150});
    EXPECT_EQ(paint()->matrix().map(QPointF(0, 0)), QPointF(0, 27));
}

TEST_F(DialTest, FringesAreOneDevicePixelWide)
{
    // At pixel ratio 2 a device pixel is half a unit: a band of one unit is
    // still drawn, one of 0.9 units is not.
    QSGGeometryNode node;
    // A plain QSGGeometryNode starts without geometry, so the node is prepared before an arc is
    // built into it.
    initColoredStripNode(node);
    // The angles are radians: a start of 45 degrees and a span, not an end, of 270 degrees. The
    // last two arguments are the thickness in units and the pixel ratio.
    buildArcGeometry(node, value, track, 96, 0.785398f, 4.712389f, 0.5f, 4, 2);
    const QSGGeometry& geometry = *node.geometry();
    const int n = lines(geometry);
    const QSGGeometry::ColoredPoint2D* v = geometry.vertexDataAsColoredPoint2D();
    EXPECT_NEAR(distance(v[20], 48, 48), 48.0, 1e-3);
    EXPECT_NEAR(distance(v[n + 20], 48, 48), 47.5, 1e-3);
    EXPECT_NEAR(distance(v[2 * n + 20], 48, 48), 44.5, 1e-3);
    EXPECT_NEAR(distance(v[3 * n + 20], 48, 48), 44.0, 1e-3);

    // One unit is exactly two device pixels here, so the fringes take up the whole band, yet all
    // 80 lines are still built. At 0.9 units, or 1.8 device pixels, the fringes no longer fit.
    buildArcGeometry(node, value, track, 96, 0.785398f, 4.712389f, 0.5f, 1.0f, 2);
    EXPECT_EQ(node.geometry()->vertexCount(), 320);
    buildArcGeometry(node, value, track, 96, 0.785398f, 4.712389f, 0.5f, 0.9f, 2);
    EXPECT_EQ(node.geometry()->vertexCount(), 1);
    EXPECT_EQ(node.geometry()->indexCount(), 0);
}

TEST_F(DialTest, AThickBandReachesFromOnePixelOffTheCentreToTheEdge)
{
    // The thickness exceeds the radius of 48. The inner edge stops one pixel from the centre, so
    // the rings lie at 48, 47, 2 and 1 and never cross the centre.
    dial.setThickness(60);
    paint();
    const QSGGeometry& geometry = arc(0);
    const int n = lines(geometry);
    const QSGGeometry::ColoredPoint2D* v = geometry.vertexDataAsColoredPoint2D();
    EXPECT_NEAR(distance(v[10], 48, 48), 48.0, 1e-3);
    EXPECT_NEAR(distance(v[2 * n + 10], 48, 48), 2.0, 1e-3);
    EXPECT_NEAR(distance(v[3 * n + 10], 48, 48), 1.0, 1e-3);
}

// An emptied arc must regain its full vertex and index counts in the same node, whether the
// thickness or the shorter side had fallen below its limit.
TEST_F(DialTest, EmptyBelowTheLimitsAndBackAfterThem)
{
    paint();
    dial.setThickness(-2);
    EXPECT_EQ(dial.thickness(), 0.0);
    paint();
    EXPECT_EQ(arc(0).vertexCount(), 1);
    EXPECT_EQ(arc(0).indexCount(), 0);
    dial.setThickness(4);
    paint();
    EXPECT_EQ(arc(0).vertexCount(), 4 * (76 + 3));

    dial.setSize({96, 5});
    paint();
    EXPECT_EQ(arc(0).vertexCount(), 1);
    dial.setSize({96, 96});
    paint();
    EXPECT_EQ(arc(0).vertexCount(), 4 * (76 + 3));
}

// Switching the mode adds or removes the second child and also rebuilds the first, which shrinks
// from 76 segments to the 37 of its half and grows back.
TEST_F(DialTest, TheSecondArcLivesWhileBipolar)
{
    paint();
    EXPECT_EQ(tree->childCount(), 1);
    dial.setBipolar(true);
    paint();
    ASSERT_EQ(tree->childCount(), 2);
    EXPECT_EQ(arc(1).vertexCount(), 4 * (37 + 3));
    dial.setBipolar(false);
    paint();
    EXPECT_EQ(tree->childCount(), 1);
    EXPECT_EQ(arc(0).vertexCount(), 4 * (76 + 3));
}

TEST_F(DialTest, APositionChangeRebuildsOnlyTheHalvesItTouches)
{
    // A rebuilt arc overwrites the mark left in its first vertex.
    auto mark = [this] {
        // The mark may only be set after a paint has used up the pending changes, or that paint's
        // rebuild would be counted for the change under test. No real vertex has x = -99.
        for (int which = 0; which < tree->childCount(); ++which)
            arc(which).vertexDataAsColoredPoint2D()[0].x = -99;
    };
    auto rebuilt = [this](int which) { return arc(which).vertexDataAsColoredPoint2D()[0].x != -99; };
    struct Case {
        bool bipolar;
        double from;
        double to;
        bool left;
        bool right;
    };
    // A move within one half leaves the other alone, while crossing the middle or arriving at 0.5
    // touches both. The right flag is not read for unipolar cases, which have a single arc.
    const Case cases[] = {
        {true, 0.7, 0.8, false, true},  {true, 0.8, 0.3, true, true},  {true, 0.3, 0.2, true, false},
        {true, 0.2, 0.5, true, true},   {true, 0.5, 0.5, false, false}, {false, 0.2, 0.7, true, false},
        {false, 0.7, 0.7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bipolar << " " << c.from << " -> " << c.to);
        dial.setBipolar(c.bipolar);
        dial.setPosition(c.from);
        paint();
        mark();
        dial.setPosition(c.to);
        paint();
        EXPECT_EQ(rebuilt(0), c.left);
        if (c.bipolar) {
            EXPECT_EQ(rebuilt(1), c.right);
        }
    }
}

TEST_F(DialTest, ANewTreeIsBuiltWholeAfterTheSceneGraphDroppedTheOldOne)
{
    // The temporary frees its nodes at the end of the statement, after the paint has cleared the
    // pending changes. The second paint must then build everything because it receives null, even
    // though no property changed.
    NodeTree(dial.paint(nullptr));
    NodeTree again(dial.paint(nullptr));
    EXPECT_EQ(geometryOf(again->firstChild()).vertexCount(), 4 * (76 + 3));
}

TEST_F(DialTest, SettersLimitCompareStoreMarkAndNotify)
{
    // The tree has to exist before the handler below paints and reads arc 0.
    paint();
    QSignalSpy colorSpy(&dial, &Dial::colorChanged);
    QSignalSpy backgroundSpy(&dial, &Dial::backgroundColorChanged);
    QSignalSpy positionSpy(&dial, &Dial::positionChanged);
    QSignalSpy thicknessSpy(&dial, &Dial::thicknessChanged);
    QSignalSpy bipolarSpy(&dial, &Dial::bipolarChanged);

    // When the signal arrives the value is stored and the arc marked: a frame
    // drawn from the handler shows it.
    int shownLines = 0;
    QObject::connect(&dial, &Dial::positionChanged, [&] {
        paint();
        shownLines = lines(arc(0));
    });
    dial.setPosition(1.7);
    EXPECT_EQ(dial.position(), 1.0);
    EXPECT_EQ(shownLines, 76 + 3);
    // Setters compare after limiting: 1.7 becomes 1.0, which is already stored, so neither call
    // signals again.
    dial.setPosition(1.7);
    dial.setPosition(1.0);
    EXPECT_EQ(positionSpy.count(), 1);
    dial.setPosition(-0.5);
    EXPECT_EQ(dial.position(), 0.0);
    EXPECT_EQ(positionSpy.count(), 2);

    // Both values become 0, so only the first one is a change.
    dial.setThickness(-2);
    dial.setThickness(-3);
    EXPECT_EQ(dial.thickness(), 0.0);
    EXPECT_EQ(thicknessSpy.count(), 1);

    // The fixture has set these same colours, so no signal may follow.
    dial.setColor(value);
    dial.setBackgroundColor(track);
    EXPECT_EQ(colorSpy.count(), 0);
    EXPECT_EQ(backgroundSpy.count(), 0);
    dial.setColor(Qt::red);
    dial.setBackgroundColor(Qt::green);
    EXPECT_EQ(colorSpy.count(), 1);
    EXPECT_EQ(backgroundSpy.count(), 1);
    EXPECT_EQ(dial.color(), QColor(Qt::red));
    EXPECT_EQ(dial.backgroundColor(), QColor(Qt::green));

    dial.setBipolar(true);
    dial.setBipolar(true);
    EXPECT_EQ(bipolarSpy.count(), 1);
}

TEST_F(DialTest, DefaultsOfANewDial)
{
    const Dial fresh;
    EXPECT_EQ(fresh.color(), QColor("#FBD91A"));
    EXPECT_EQ(fresh.backgroundColor(), QColor("#323232"));
    EXPECT_EQ(fresh.position(), 0.0);
    EXPECT_EQ(fresh.thickness(), 5.0);
    EXPECT_FALSE(fresh.bipolar());
    // Qt Quick calls updatePaintNode only for items with this flag; a dial without it would stay
    // invisible.
    EXPECT_TRUE(fresh.flags() & QQuickItem::ItemHasContents);
}

}  // namespace
}  // namespace vq::odr::renderer::testing
