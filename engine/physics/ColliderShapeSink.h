#pragma once

#include <span>

#include "engine/core/Vector2.h"

namespace parapet {

// Receives a collider's shape in world space, piece by piece: convex polygons (at most 8 points),
// circles and line segments. Physics builds its shapes from it; bounds are measured with it.
class ColliderShapeSink {
public:
    virtual void Polygon(std::span<const Vector2> worldPoints) = 0;
    virtual void Circle(Vector2 worldCenter, float worldRadius) = 0;
    virtual void Segment(Vector2 a, Vector2 b) = 0;

protected:
    ~ColliderShapeSink() = default;
};

}  // namespace parapet
