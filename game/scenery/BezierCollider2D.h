#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace parapet {

// Shapes the EdgeCollider2D of its object along a cubic Bezier curve from `firstPoint` to
// `secondPoint` (control points `handlerFirstPoint`, `handlerSecondPoint`), in `pointsQuantity`
// segments. The curve is laid into the edge when the object wakes; terrain is made this way.
class BezierCollider2D final : public Component {
public:
    Vector2 firstPoint{0.0f, 0.0f};
    Vector2 secondPoint{4.0f, 0.0f};
    Vector2 handlerFirstPoint{1.0f, 1.0f};
    Vector2 handlerSecondPoint{3.0f, 1.0f};
    int pointsQuantity = 10;

    static Vector2 CalculateBezierPoint(float t, Vector2 p0, Vector2 handlerP0, Vector2 handlerP1,
                                        Vector2 p1);
    // pointsQuantity + 1 points from firstPoint to secondPoint (2 when pointsQuantity <= 1).
    std::vector<Vector2> calculate2DPoints() const;
    // Lays the curve into the object's EdgeCollider2D.
    void ApplyToEdge();

    void Awake() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;
};

}  // namespace parapet
