/*
 * Stores an open chain of local points and hands it to a shape sink as world-space segments, each
 * starting where the last one ended.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/data/Fields.h"
#include "engine/physics/ColliderShapeSink.h"

namespace parapet {

EdgeCollider2D::EdgeCollider2D() : edgePoints{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::SetPoints(std::span<const Vector2> value) {
    edgePoints.assign(value.begin(), value.end());
    ShapeChanged();
}

int EdgeCollider2D::edgeCount() const {
    // Tested before subtracting, since the size is unsigned: 4 points make 3 edges, 0 or 1 make
    // none.
    return edgePoints.size() < 2 ? 0 : static_cast<int>(edgePoints.size()) - 1;
}

void EdgeCollider2D::WorldShapes(ColliderShapeSink& sink) const {
    if (edgePoints.size() < 2) return;
    const Transform::Matrix m = transform().LocalToWorld();
    Vector2 previous = ToWorld(m, edgePoints[0]);
    for (size_t i = 1; i < edgePoints.size(); ++i) {
        const Vector2 next = ToWorld(m, edgePoints[i]);
        sink.Segment(previous, next);
        previous = next;
    }
}

void EdgeCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("points", edgePoints);
}

}  // namespace parapet
