/*
 * Builds a box's world polygon by sending its four local corners through the object's matrix, so
 * rotation and parent skew carry through to the shape.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/data/Fields.h"
#include "engine/physics/ColliderShapeSink.h"

namespace parapet {

void BoxCollider2D::SetSize(Vector2 value) {
    boxSize = value;
    ShapeChanged();
}

void BoxCollider2D::WorldShapes(ColliderShapeSink& sink) const {
    const Transform::Matrix m = transform().LocalToWorld();
    const Vector2 h = boxSize * 0.5f;
    // A size of (2, 1) gives local corners at x ±1 and y ±0.5; ToWorld adds the offset before the
    // matrix applies.
    const Vector2 corners[4] = {ToWorld(m, {-h.x, -h.y}), ToWorld(m, {h.x, -h.y}),
                                ToWorld(m, {h.x, h.y}), ToWorld(m, {-h.x, h.y})};
    sink.Polygon(corners);
}

void BoxCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("size", boxSize);
}

}  // namespace parapet
