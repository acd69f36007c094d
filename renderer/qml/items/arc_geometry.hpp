#pragma once

#include <QColor>

#include <cstdint>

class QSGGeometryNode;

namespace vq::odr::renderer {

// An angle θ (radians) points in the direction (−sin θ, cos θ): 0 straight
// down, growing clockwise on the screen.
//
// Fills the node's geometry with an antialiased arc band inside a square of
// side `size` whose top left corner is the node's origin: four rings of
// vertices (a transparent outer fringe one device pixel wide, the solid band,
// a transparent inner fringe) joined by one triangle strip, with caps that
// fade both ends out over one device pixel. The first `fraction` of `span`
// from `startAngle` is drawn in `valueColor`, the rest in `restColor`, with a
// one-pixel ramp between them. The span must be positive and at most 270
// degrees. A thickness below two device pixels or a size below 6 leaves the
// geometry empty. Marks the geometry dirty.
void buildArcGeometry(QSGGeometryNode& node, const QColor& valueColor, const QColor& restColor, float size,
                      float startAngle, float span, float fraction, float thickness, float devicePixelRatio);

// The sine and cosine pairs buildArcGeometry has evaluated so far in this
// process (the benchmark of the dials holds each arc to a few).
std::uint64_t arcDirectionsEvaluated();

}  // namespace vq::odr::renderer
