#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace parapet {

// An open line through `points` (local, offset applied): terrain outlines, one-way ledges.
// It has no inside: rays hit it from either side, points never lie in it.
class EdgeCollider2D final : public Collider2D {
public:
    EdgeCollider2D();

    const std::vector<Vector2>& points() const { return edgePoints; }
    void SetPoints(std::span<const Vector2> value);
    int edgeCount() const;

    void WorldShapes(ColliderShapeSink& sink) const override;
    void Reflect(Fields& f) override;

private:
    std::vector<Vector2> edgePoints;
};

}  // namespace parapet
