/*
 * Reports a circle in world space that stays round even when the object's x and y scales differ.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Fields.h"
#include "engine/physics/ColliderShapeSink.h"

namespace parapet {

void CircleCollider2D::SetRadius(float value) {
    circleRadius = value;
    ShapeChanged();
}

void CircleCollider2D::WorldShapes(ColliderShapeSink& sink) const {
    const Transform::Matrix m = transform().LocalToWorld();
    // The length of a matrix column is the scale along that local axis, whatever the rotation;
    // mirroring still gives a positive length.
    auto column = [&m](int c) {
        return std::sqrt(m.m[0][c] * m.m[0][c] + m.m[1][c] * m.m[1][c] + m.m[2][c] * m.m[2][c]);
    };
    // Radius 0.5 under scales 2 and 3 gives 1.5.
    sink.Circle(ToWorld(m, {0.0f, 0.0f}), std::fabs(circleRadius) * std::max(column(0), column(1)));
}

void CircleCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("radius", circleRadius);
}

}  // namespace parapet
