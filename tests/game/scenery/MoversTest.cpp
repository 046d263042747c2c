/*
 * Tests two independent scenery helpers. RotateAround turns its object about the z axis by a fixed
 * angle each frame until it is told to stop. BezierCollider2D samples a cubic curve into points
 * and gives them to an EdgeCollider2D when its object wakes, which the last test confirms with a
 * physics ray.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/scenery/BezierCollider2D.h"
#include "game/scenery/RotateAround.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

using MoversTest = test::EngineFixture;

TEST_F(MoversTest, RotateAroundTurnsByItsSpeedEachFrameUntilStopped) {
    struct Case {
        RotateAround::Type type;
        float speed;
        float afterTenFrames;
    };
    // The type alone gives the direction, clockwise being negative, and the speed gives degrees
    // per frame: 0.5 over ten frames is 5, and -2 counter-clockwise is still +20.
    const Case cases[] = {{RotateAround::Type::Clk, 0.5f, -5.0f},
                          {RotateAround::Type::CClk, 0.5f, 5.0f},
                          {RotateAround::Type::CClk, -2.0f, 20.0f}};  // only the size counts
    for (const Case& c : cases) {
        auto* r = Create("wheel")->AddComponent<RotateAround>();
        r->rotateType = c.type;
        r->speed = c.speed;
        Step();  // Start, then the first Update
        const float start = r->transform().localEulerAngles().z;
        Step(10);
        EXPECT_NEAR(r->transform().localEulerAngles().z - start, c.afterTenFrames, 1e-4f);
        // The stop holds until IOnStopMovingOff, after which turning resumes on the next frame.
        r->IOnStopMovingOn();
        EXPECT_TRUE(log.Contains("IOnStopMovingOn"));
        const float stopped = r->transform().localEulerAngles().z;
        Step(5);
        EXPECT_EQ(r->transform().localEulerAngles().z, stopped);
        r->IOnStopMovingOff();
        Step();
        EXPECT_NE(r->transform().localEulerAngles().z, stopped);
        r->gameObject().SetActive(false);
    }
}

TEST_F(MoversTest, BezierPointsRunFromEndToEnd) {
    BezierCollider2D bezier;
    bezier.firstPoint = {0, 0};
    bezier.handlerFirstPoint = {0, 2};
    bezier.handlerSecondPoint = {4, 2};
    bezier.secondPoint = {4, 0};
    struct Case {
        int quantity;
        size_t points;
    };
    // The quantity counts segments, so 4 gives 5 points. Below 1 it acts as 1, which leaves just
    // the two ends.
    for (const Case& c : {Case{4, 5}, Case{1, 2}, Case{0, 2}, Case{-3, 2}}) {
        bezier.pointsQuantity = c.quantity;
        const std::vector<Vector2> points = bezier.calculate2DPoints();
        ASSERT_EQ(points.size(), c.points) << c.quantity;
        EXPECT_EQ(points.front(), bezier.firstPoint);
        EXPECT_EQ(points.back(), bezier.secondPoint);
    }
    bezier.pointsQuantity = 4;
    const std::vector<Vector2> points = bezier.calculate2DPoints();
    // At t = 1/2 the four weights are 1/8, 3/8, 3/8 and 1/8, so x is (3 * 4 + 4) / 8 = 2.
    EXPECT_NEAR(points[2].x, 2.0f, 1e-5f);  // the middle of a symmetric curve
    EXPECT_NEAR(points[2].y, 1.5f, 1e-5f);  // 3/4 of the handles' height
    const Vector2 quarter =
        BezierCollider2D::CalculateBezierPoint(0.25f, bezier.firstPoint, bezier.handlerFirstPoint,
                                               bezier.handlerSecondPoint, bezier.secondPoint);
    // Points are evenly spaced in t, not in distance: the second of five lies at t = 1/4.
    EXPECT_EQ(points[1], quarter);
}

TEST_F(MoversTest, TheCurveShapesTheEdgeCollider) {
    GameObject* hill = Create("hill");
    // Kept inactive until the fields are set, because the curve is handed to the collider on
    // waking.
    hill->SetActive(false);
    auto* edge = hill->AddComponent<EdgeCollider2D>();
    auto* bezier = hill->AddComponent<BezierCollider2D>();
    bezier->firstPoint = {-4, 0};
    bezier->handlerFirstPoint = {-2, 4};
    bezier->handlerSecondPoint = {2, 4};
    bezier->secondPoint = {4, 0};
    bezier->pointsQuantity = 20;
    hill->SetActive(true);
    EXPECT_EQ(edge->edgeCount(), 20);
    // Falls on x = 0, the middle of the curve, whose height is 3/4 of the handles' 4.
    const RaycastHit2D hit = Physics2D::Raycast({0, 10}, {0, -1}, 20.0f, LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);  // the top of the curve
}

}  // namespace
}  // namespace parapet
