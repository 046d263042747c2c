/*
 * Samples a cubic Bezier curve into a line of points and hands them to the EdgeCollider2D on the
 * same object. Awake and the registered operation both go through ApplyToEdge, so a changed field
 * reaches the edge only when that runs again.
 */
#include "game/scenery/BezierCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/EdgeCollider2D.h"

namespace parapet {

// The four weights add up to 1 for every t; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
Vector2 BezierCollider2D::CalculateBezierPoint(float t, Vector2 p0, Vector2 handlerP0,
                                               Vector2 handlerP1, Vector2 p1) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + handlerP0 * (3.0f * u * u * t) + handlerP1 * (3.0f * u * t * t) +
           p1 * (t * t * t);
}

std::vector<Vector2> BezierCollider2D::calculate2DPoints() const {
    std::vector<Vector2> points;
    points.push_back(firstPoint);
    // Both end points are pushed exactly, outside the loop, so it covers only the inside:
    // pointsQuantity 4 gives t = 0.25, 0.5 and 0.75.
    for (int i = 1; i < pointsQuantity; ++i)
        points.push_back(CalculateBezierPoint(
            static_cast<float>(i) * (1.0f / static_cast<float>(pointsQuantity)), firstPoint,
            handlerFirstPoint, handlerSecondPoint, secondPoint));
    points.push_back(secondPoint);
    return points;
}

void BezierCollider2D::ApplyToEdge() {
    EdgeCollider2D* edge = GetComponent<EdgeCollider2D>();
    if (!edge) {
        Log::Error("BezierCollider2D on '", gameObject().name(), "' needs an EdgeCollider2D");
        return;
    }
    const std::vector<Vector2> points = calculate2DPoints();
    edge->SetPoints(points);
}

void BezierCollider2D::Awake() {
    ApplyToEdge();
}

void BezierCollider2D::Reflect(Fields& f) {
    f("firstPoint", firstPoint);
    f("secondPoint", secondPoint);
    f("handlerFirstPoint", handlerFirstPoint);
    f("handlerSecondPoint", handlerSecondPoint);
    f("pointsQuantity", pointsQuantity);
}

void BezierCollider2D::Operations(OperationTable& ops) {
    // Calls ApplyToEdge rather than the const method of that name, which would leave the edge
    // unchanged.
    ops.Add("calculate2DPoints", [this] { ApplyToEdge(); });
}

}  // namespace parapet
