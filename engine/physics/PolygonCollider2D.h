#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace parapet {

// A closed polygon through `points` (local, offset applied). Convex outlines of up to 8 points
// stay one piece; any other simple outline is cut into triangles.
class PolygonCollider2D final : public Collider2D {
public:
    PolygonCollider2D();

    const std::vector<Vector2>& points() const { return polygonPoints; }
    void SetPoints(std::span<const Vector2> value);

    void WorldShapes(ColliderShapeSink& sink) const override;
    void Reflect(Fields& f) override;

private:
    void CutIntoPieces() const;

    std::vector<Vector2> polygonPoints;
    // Cut when the outline changes, not when the object moves.
    mutable std::vector<Vector2> cutOutline;
    mutable std::vector<std::array<uint32_t, 3>> triangles;
    mutable bool convex = false;
    mutable std::vector<Vector2> worldScratch;
};

}  // namespace parapet
