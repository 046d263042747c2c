#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/enemies/Controller2D.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A 1 x 1 body with a Controller2D against the "Ground" layer, and ground made of edges.
class Controller2DTest : public test::EngineFixture {
protected:
    Controller2D* MakeBody(Vector2 center, int rayCount = 4) {
        GameObject* go = Create("body");
        go->layer = LayerMask::NameToLayer("Enemy");
        go->transform().SetPosition(center);
        go->AddComponent<BoxCollider2D>();
        auto* c = go->AddComponent<Controller2D>();
        c->collisionMask = ground;
        c->horizontalRayCount = rayCount;
        c->verticalRayCount = rayCount;
        Step();  // Start
        return c;
    }
    EdgeCollider2D* Edge(std::string_view name, std::vector<Vector2> points,
                         std::string_view tag = "Untagged") {
        GameObject* go = Create(name);
        go->layer = LayerMask::NameToLayer("Ground");
        go->tag = std::string(tag);
        auto* e = go->AddComponent<EdgeCollider2D>();
        e->SetPoints(points);
        return e;
    }
    // A straight surface through `at`, rising at `degrees` from the horizontal.
    EdgeCollider2D* Surface(Vector2 at, float degrees) {
        const Vector2 d{std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
        return Edge("surface", {at - d * 3.0f, at + d * 3.0f});
    }
    static float Bottom(Controller2D& c) { return c.transform().position().y - 0.5f; }

    const LayerMask ground = LayerMask::GetMask({"Ground"});
};

TEST_F(Controller2DTest, RayCountsBelowTwoAreRaisedAtStart) {
    for (int count : {0, 1, 2}) {
        Controller2D* c = MakeBody({0, 0}, count);
        EXPECT_EQ(c->horizontalRayCount, 2) << count;
        EXPECT_EQ(c->verticalRayCount, 2) << count;
        EXPECT_FLOAT_EQ(c->horizontalRaySpacing, 1.0f - 0.03f) << count;
        EXPECT_EQ(c->collisions.faceDir, 1);
        c->gameObject().SetActive(false);
    }
}

TEST_F(Controller2DTest, StandingStillFeelsTheWallItTouches) {
    Edge("wall", {{0.55f, -5}, {0.55f, 5}});  // 0.05 right of the body
    Controller2D* c = MakeBody({0, 0});
    c->Move({0, 0, 0}, false, true, true);
    EXPECT_TRUE(c->collisions.right);
    EXPECT_FALSE(c->collisions.left);
    EXPECT_TRUE(c->isWall);
    EXPECT_NEAR(c->transform().position().x, 0.05f, 1e-4f);  // closed up to the wall
    c->collisions.faceDir = -1;                              // facing away: nothing within reach
    c->Move({0, 0, 0}, false, false, true);
    EXPECT_FALSE(c->collisions.left);
    EXPECT_FALSE(c->isWall);
}

TEST_F(Controller2DTest, OnlySurfacesStrictlyBetween85And95DegreesAreWalls) {
    struct Case {
        float degrees;
        bool wall;
    };
    const Case cases[] = {{84.5f, false}, {85.0f, false}, {85.5f, true},
                          {94.5f, true},  {95.0f, false}, {95.5f, false}};
    for (const Case& c : cases) {
        EdgeCollider2D* s = Surface({0.53f, 0}, c.degrees);
        Controller2D* body = MakeBody({0, 0});
        body->Move({0, 0, 0}, false, true, true);
        EXPECT_EQ(body->isWall, c.wall) << c.degrees;
        body->gameObject().SetActive(false);
        s->gameObject().SetActive(false);
    }
}

TEST_F(Controller2DTest, NoVerticalDisplacementCastsNoVerticalRays) {
    Edge("floor", {{-5, -0.5f}, {5, -0.5f}});  // the body stands on it
    Controller2D* c = MakeBody({0, 0});
    c->Move({0.1f, 0, 0}, false, true, true);
    EXPECT_FALSE(c->collisions.below);
    c->Move({0.1f, 0, 0}, true, true, true);  // standing on a platform says so
    EXPECT_TRUE(c->collisions.below);
    c->Move({0.1f, -0.1f, 0}, false, true, true);
    EXPECT_TRUE(c->collisions.below);
    EXPECT_EQ(c->collisions.hitBelowObj.Get(), GameObject::Find("floor"));
    EXPECT_NEAR(Bottom(*c), -0.5f, 1e-4f);
}

TEST_F(Controller2DTest, SlopesUpToTheClimbLimitAreWalkedUp) {
    struct Case {
        float degrees;
        bool climbed;
    };
    const Case cases[] = {{10, true}, {45, true}, {80, true}, {80.5f, false}, {85, false}};
    for (const Case& c : cases) {
        // Flat ground to x = 1, then the slope.
        const float rad = c.degrees * Mathf::Deg2Rad;
        EdgeCollider2D* e = Edge(
            "hill", {{-5, -0.5f}, {1, -0.5f}, {1 + 3 * std::cos(rad), -0.5f + 3 * std::sin(rad)}});
        Controller2D* body = MakeBody({0, 0});
        Vector3 velocity;
        for (int frame = 0; frame < 60; ++frame) {
            velocity.x = 3.0f;
            velocity.y -= 35.0f / 60.0f;
            if (body->collisions.right) velocity.x = 0;
            body->Move(velocity / 60.0f, false, true, true);
            if (body->collisions.below || body->collisions.above) velocity.y = 0;
        }
        if (c.climbed) {
            EXPECT_GT(Bottom(*body), -0.3f) << c.degrees;
        } else {
            EXPECT_NEAR(Bottom(*body), -0.5f, 1e-3f) << c.degrees;
            EXPECT_NEAR(body->transform().position().x + 0.5f, 1.0f, 0.02f) << c.degrees;
            EXPECT_TRUE(body->collisions.right) << c.degrees;
        }
        body->gameObject().SetActive(false);
        e->gameObject().SetActive(false);
    }
}

TEST_F(Controller2DTest, ThroughPlatformsBlockOnlyFromAbove) {
    Edge("platform", {{-5, 1}, {5, 1}}, "Through");
    Controller2D* c = MakeBody({0, -0.2f});    // top at 0.3, under the platform
    c->Move({0, 2.0f, 0}, false, true, true);  // jump up through it
    EXPECT_FALSE(c->collisions.above);
    EXPECT_NEAR(c->transform().position().y, 1.8f, 1e-4f);
    c->Move({0, -0.5f, 0}, false, true, true);  // landing on it
    EXPECT_TRUE(c->collisions.below);
    EXPECT_NEAR(Bottom(*c), 1.0f, 1e-4f);
    // Down input drops through, and keeps dropping for 0.2 s.
    c->Move({0, -0.1f, 0}, Vector2(0, -1));
    EXPECT_FALSE(c->collisions.below);
    EXPECT_TRUE(c->collisions.fallingThroughPlatform);
    c->transform().SetPosition({0, 1.55f, 0});  // back on top
    c->Move({0, -0.1f, 0}, Vector2(0, 0));
    EXPECT_FALSE(c->collisions.below);
    StepSeconds(0.25);
    EXPECT_FALSE(c->collisions.fallingThroughPlatform);
    c->transform().SetPosition({0, 1.55f, 0});
    c->Move({0, -0.1f, 0}, Vector2(0, 0));
    EXPECT_TRUE(c->collisions.below);
}

TEST_F(Controller2DTest, DescendProbeStartsAtBottomLeftWithoutHorizontalDisplacement) {
    Edge("slope", {{-2, 1}, {2, -1}});  // falls to the right: its normal points right
    Controller2D* c = MakeBody({0, 5});
    c->raycastOrigins.bottomLeft = {0, 0.005f};  // just above the slope
    c->raycastOrigins.bottomRight = {10, 0};     // nothing below
    Vector3 velocity{0, -0.1f, 0};
    c->DescendSlope(velocity);
    EXPECT_TRUE(c->collisions.descendingSlope);
    EXPECT_TRUE(c->collisions.below);
    EXPECT_NEAR(c->collisions.slopeAngle, std::atan(0.5f) * Mathf::Rad2Deg, 1e-3f);
}

// A terrain of slopes, a steep drop, a step, a one-way platform and a wall, walked at several
// frame rates: the body never ends a move inside solid ground and stops at the wall. "Inside"
// means inside its skin: the controller keeps the box shrunk by `skinWidth` (where its rays
// start) clear; the box itself may touch surfaces up to the skin, as at the foot of a climb.
class TerrainWalk : public Controller2DTest, public ::testing::WithParamInterface<int> {};

TEST_P(TerrainWalk, NeverEndsInsideGroundAndStopsAtTheWall) {
    const float dt = 1.0f / static_cast<float>(GetParam());
    auto rise = [](float degrees, float run) { return run * std::tan(degrees * Mathf::Deg2Rad); };
    std::vector<Vector2> line{{-5, 0}, {0, 0}};
    auto add = [&line](float dx, float dy) { line.push_back(line.back() + Vector2(dx, dy)); };
    add(3, rise(10, 3));  // 10 degrees up
    add(1, 0);
    add(1, rise(45, 1));  // 45 up
    add(1, 0);
    add(0.2f, rise(80, 0.2f));  // 80 up: the steepest climbed
    add(1.8f, 0);
    add(0.1f, -rise(85, 0.1f));  // 85 down: too steep to follow
    add(1.9f, 0);
    const float ledge = line.back().y;
    add(0, -(ledge - 0.5f));  // a step down to y = 0.5
    add(10, 0);
    const float wallX = line.back().x - 2.0f;
    Edge("ground", line);
    Edge("platform", {{line[line.size() - 2].x, 1.0f}, {line[line.size() - 2].x + 3, 1.0f}},
         "Through");
    GameObject* wall = Create("wall");
    wall->layer = LayerMask::NameToLayer("Ground");
    wall->transform().SetPosition({wallX + 0.5f, 3, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 6});

    Controller2D* c = MakeBody({-3, 0.6f});
    Vector3 velocity;
    float highest = -10.0f;
    bool stoodOnPlatform = false;
    std::vector<Collider2D*> overlaps;
    for (int frame = 0; frame < static_cast<int>(12.0f / dt); ++frame) {
        velocity.x = 3.0f;
        velocity.y -= 35.0f * dt;
        if (c->collisions.right) velocity.x = 0;
        c->Move(velocity * dt, false, true, true);
        if (c->collisions.below || c->collisions.above) velocity.y = 0;

        const Vector2 center = c->transform().position();
        highest = std::max(highest, Bottom(*c));
        if (c->collisions.below &&
            c->collisions.hitBelowObj.Get() == GameObject::Find("platform") &&
            std::fabs(Bottom(*c) - 1.0f) < 1e-3f)
            stoodOnPlatform = true;
        const float inner = 1.0f - 2.0f * RaycastController::skinWidth;
        Physics2D::OverlapBoxAll(center, {inner, inner}, 0, ground, overlaps);
        for (Collider2D* o : overlaps)
            ASSERT_TRUE(o->gameObject().CompareTag("Through"))
                << "inside " << o->gameObject().name() << " at frame " << frame << " (" << center.x
                << ", " << center.y << ")";
    }
    EXPECT_GT(highest, line[7].y - 0.01f);  // reached the top of the 80 degree climb
    EXPECT_TRUE(stoodOnPlatform);
    EXPECT_TRUE(c->collisions.right);
    EXPECT_TRUE(c->isWall);
    EXPECT_NEAR(c->transform().position().x + 0.5f, wallX, 0.02f);
    EXPECT_NEAR(Bottom(*c), 0.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TerrainWalk, ::testing::Values(30, 60, 240),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

// A body walking right is turned 180 degrees about y, so its own right points back the way it
// came. Over a hill whose slopes change angle without a flat between them (up 20 then 50, down
// 50 then 20), it must walk exactly as an unturned body does: never inside the ground, over the
// top and down to the far side.
TEST_F(Controller2DTest, ATurnedBodyClimbsAndDescendsSlopesLikeAnUnturnedOne) {
    auto rise = [](float degrees, float run) { return run * std::tan(degrees * Mathf::Deg2Rad); };
    std::vector<Vector2> line{{-5, 0}, {0, 0}};
    auto add = [&line](float dx, float dy) { line.push_back(line.back() + Vector2(dx, dy)); };
    add(2, rise(20, 2));
    add(1, rise(50, 1));
    add(1, 0);
    add(1, -rise(50, 1));
    add(2, -rise(20, 2));
    add(6, 0);
    const float top = line[4].y;
    Edge("hill", line);

    struct Walker {
        Controller2D* c;
        Vector3 velocity;
        float highest = -10.0f;
    };
    Walker plain{MakeBody({-2, 0.6f}), {}}, turned{MakeBody({-2, 0.6f}), {}};
    turned.c->transform().SetLocalEulerAngles({0, 180, 0});
    turned.c->gameObject().layer = LayerMask::NameToLayer("Player");  // out of each other's way
    const float dt = 1.0f / 60.0f;
    std::vector<Collider2D*> overlaps;
    for (int frame = 0; frame < 300; ++frame) {
        for (Walker* w : {&plain, &turned}) {
            w->velocity.x = 3.0f;
            w->velocity.y -= 35.0f * dt;
            if (w->c->collisions.right) w->velocity.x = 0;
            w->c->Move(w->velocity * dt, false, true, true);
            if (w->c->collisions.below || w->c->collisions.above) w->velocity.y = 0;
            w->highest = std::max(w->highest, Bottom(*w->c));
            const float inner = 1.0f - 2.0f * RaycastController::skinWidth;
            ASSERT_EQ(Physics2D::OverlapBoxAll(w->c->transform().position(), {inner, inner}, 0,
                                               ground, overlaps),
                      0)
                << (w == &turned ? "turned" : "plain") << " body inside the hill at frame "
                << frame;
        }
        const Vector3 a = plain.c->transform().position(), b = turned.c->transform().position();
        ASSERT_NEAR(a.x, b.x, 1e-5f) << "frame " << frame;
        ASSERT_NEAR(a.y, b.y, 1e-5f) << "frame " << frame;
    }
    EXPECT_GT(turned.highest, top - 0.01f);
    EXPECT_GT(turned.c->transform().position().x, line[6].x + 0.5f);  // over and down
    EXPECT_NEAR(Bottom(*turned.c), 0.0f, 1e-3f);
    EXPECT_TRUE(turned.c->collisions.below);
}

}  // namespace
}  // namespace parapet
