#include "qml/items/arc_geometry.hpp"

#include "qml/items/colored_strip.hpp"

#include <QSGGeometryNode>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace vq::odr::renderer {
namespace {

std::atomic<std::uint64_t> directionsEvaluated{0};

// cos θ and sin θ of one line's angle.
struct Direction {
    float cos;
    float sin;

    static Direction of(double angle)
    {
        directionsEvaluated.fetch_add(1, std::memory_order_relaxed);
        return {static_cast<float>(qFastCos(angle)), static_cast<float>(qFastSin(angle))};
    }

    Direction rotatedBy(Direction step) const
    {
        return {cos * step.cos - sin * step.sin, sin * step.cos + cos * step.sin};
    }
};

// Segments about 3 units long on the outer edge, 8 to 100 of them.
int segmentsFor(float angle, float radius)
{
    return std::clamp(static_cast<int>(std::ceil(angle * radius / 3.0f)), 8, 100);
}

class ArcWriter {
public:
    ArcWriter(QSGGeometry::ColoredPoint2D* vertices, int lines, float centre, const float (&radii)[4])
        : vertices_(vertices), lines_(lines), centre_(centre), radii_(radii)
    {
    }

    // One line of four vertices, one on each ring; the fringe rings are
    // always transparent.
    void line(Direction direction, float shift, std::uint32_t rgba)
    {
        for (int ring = 0; ring < 4; ++ring) {
            const float radius = radii_[ring];
            const float x = centre_ - radius * direction.sin - shift * direction.cos;
            const float y = centre_ + radius * direction.cos - shift * direction.sin;
            const bool fringe = ring == 0 || ring == 3;
            makeColoredPoint(vertices_[ring * lines_ + next_], x, y, fringe ? 0 : rgba);
        }
        ++next_;
    }

private:
    QSGGeometry::ColoredPoint2D* vertices_;
    int lines_;
    float centre_;
    const float (&radii_)[4];
    int next_ = 0;
};

}  // namespace

std::uint64_t arcDirectionsEvaluated()
{
    return directionsEvaluated.load(std::memory_order_relaxed);
}

void buildArcGeometry(QSGGeometryNode& node, const QColor& valueColor, const QColor& restColor, float size,
                      float startAngle, float span, float fraction, float thickness, float devicePixelRatio)
{
    const float p = 1.0f / devicePixelRatio;
    if (thickness < 2.0f * p || size < 6.0f) {
        clearColoredStrip(node);
        return;
    }
    const float outer = size / 2.0f;
    const float usable = outer < thickness ? outer - p : thickness;
    const float inner = outer - p - (usable - 2.0f * p);
    const float radii[4] = {outer, outer - p, inner, inner - p};

    const bool hasValue = fraction > 0.0f;
    const bool hasRest = fraction < 1.0f;
    const float valueAngle = span * fraction;
    const float restAngle = span - valueAngle;
    const int valueSegments = hasValue ? segmentsFor(valueAngle, outer) : 0;
    const int restSegments = hasRest ? segmentsFor(restAngle, outer) : 0;
    // The two caps, the value's lines and the rest's (its first one is the
    // transition line after a value part).
    int lines = 2;
    if (hasValue)
        lines += valueSegments + 1;
    if (hasRest)
        lines += restSegments + 1;

    QSGGeometry* geometry = node.geometry();
    geometry->allocate(4 * lines, 6 * lines);
    ArcWriter writer(geometry->vertexDataAsColoredPoint2D(), lines, outer, radii);
    const std::uint32_t value = premultipliedRgba(valueColor);
    const std::uint32_t rest = premultipliedRgba(restColor);

    Direction direction = Direction::of(startAngle);
    writer.line(direction, -p, 0);
    if (hasValue) {
        const Direction step = Direction::of(static_cast<double>(valueAngle) / valueSegments);
        writer.line(direction, 0.0f, value);
        for (int k = 1; k <= valueSegments; ++k) {
            direction = direction.rotatedBy(step);
            writer.line(direction, 0.0f, value);
        }
    }
    if (hasRest) {
        const Direction step = Direction::of(static_cast<double>(restAngle) / restSegments);
        // After a value part its end carries a one-pixel ramp into the rest
        // colour; otherwise the rest starts at the start angle.
        writer.line(direction, hasValue ? p : 0.0f, rest);
        for (int k = 1; k <= restSegments; ++k) {
            direction = direction.rotatedBy(step);
            writer.line(direction, 0.0f, rest);
        }
    }
    writer.line(direction, p, 0);

    // One strip in three runs: outer fringe forwards, solid band backwards,
    // inner fringe forwards. The four vertices of a line lie on one straight
    // line, so the triangles where two runs meet are degenerate.
    quint16* indices = geometry->indexDataAsUShort();
    for (int i = 0; i < lines; ++i) {
        *indices++ = static_cast<quint16>(i);
        *indices++ = static_cast<quint16>(lines + i);
    }
    for (int i = 0; i < lines; ++i) {
        *indices++ = static_cast<quint16>(3 * lines - 1 - i);
        *indices++ = static_cast<quint16>(2 * lines - 1 - i);
    }
    for (int i = 0; i < lines; ++i) {
        *indices++ = static_cast<quint16>(2 * lines + i);
        *indices++ = static_cast<quint16>(3 * lines + i);
    }
    node.markDirty(QSGNode::DirtyGeometry);
}

}  // namespace vq::odr::renderer
