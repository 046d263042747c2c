/*
 * Checks which colliders the Physics2D queries report, in what order and with what contact data,
 * by placing a few shapes through the fixture and querying them from known positions. Many tests
 * ask right after a change, with no step in between, so they also hold the physics world to
 * picking up transform and activity changes at query time. Later tests need no expected numbers:
 * they run one query by two routes, such as a row against single rays, a box against a polygon or
 * strips against the tree, and require identical results. Two tests also reach into the
 * PhysicsWorld, to read its work counters or to force one of the routes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestBase.h"

namespace parapet {
namespace {

using test::PhysicsTestBase;

// Results are reduced to lists of object names, so a single comparison checks which colliders were
// found, how many, and in what order. Objects in a test may share a name where only the kind of
// object matters.
class PhysicsQueryTest : public PhysicsTestBase {
protected:
    std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(NameOf(h));
        return out;
    }
    std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> out;
        for (const auto* c : colliders) out.push_back(c->gameObject().name());
        return out;
    }
    // Includes the "Ignore Raycast" layer, which the default mask leaves out, so tests that are
    // not about layers cannot miss a collider because of its layer.
    const LayerMask all = LayerMask::Everything();
};

TEST_F(PhysicsQueryTest, CastsReportTheNearestHitAndAllHitsByDistance) {
    // Created out of distance order: the results must not follow creation.
    Box("far", {9, 0}, {1, 1});
    Box("near", {3, 0}, {1, 1});
    Box("middle", {6, 0}, {1, 1});
    // The direction has length 2 on purpose. Distance must still come out in world units: the near
    // box is centred at 3 with half width 0.5, so its face is at 2.5, not at 1.25 direction
    // lengths. The fraction is that distance over the maximum length, 2.5 / 20 = 0.125.
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 20.0f, all);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit), "near");
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_FLOAT_EQ(hit.fraction, 2.5f / 20.0f);
    EXPECT_EQ(hit.point, Vector2(2.5f, 0.0f));
    EXPECT_EQ(hit.normal, Vector2(-1.0f, 0.0f));

    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20.0f, all, hits), 3);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"near", "middle", "far"}));
    EXPECT_FLOAT_EQ(hits[2].distance, 8.5f);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.4f, all));  // stops short
    // Cast from right to left, so the nearest box is now the one farthest from the origin: its
    // right face is at x = 9.5, half a unit from the start.
    EXPECT_EQ(NameOf(Physics2D::Linecast({10, 0}, {0, 0}, all)), "far");
    // An infinite length must be accepted even when nothing lies ahead. NameOf gives "-" for a
    // miss, which lets hits and misses be compared as plain names.
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {-1, 0}, Physics2D::Infinity, all)), "-");
}

TEST_F(PhysicsQueryTest, EqualDistancesAndOverlapsGoInCreationOrder) {
    // The left faces all lie at x = 1.5 and each box spans y = 0, so the ray meets the three at
    // the same distance. Only creation order can then decide, and "third", though centred on the
    // ray, must still come last.
    Box("first", {2, 0.4f}, {1, 1});
    Box("second", {2, -0.4f}, {1, 1});
    Box("third", {2, 0}, {1, 1});
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, all)), "first");
    std::vector<RaycastHit2D> hits;
    Physics2D::RaycastAll({0, 0}, {1, 0}, 10.0f, all, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"first", "second", "third"}));
    std::vector<Collider2D*> found;
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0}, 0.2f, all, found), 3);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(PhysicsQueryTest, MasksChooseLayers) {
    Box("ground", {2, 0}, {1, 1}, "Ground");
    Box("enemy", {4, 0}, {1, 1}, "Enemy");
    // Nearest to the origin, with its face at x = 0.5, so any mask that lets this layer through
    // must list it before the others.
    Box("ignored", {1, 0}, {1, 1}, "Ignore Raycast");
    struct Case {
        const char* label;
        LayerMask mask;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"default", Physics2D::DefaultRaycastLayers(), {"ground", "enemy"}},
        {"enemy by name", LayerMask::GetMask({"Enemy"}), {"enemy"}},
        {"two names", LayerMask::GetMask({"Enemy", "Ignore Raycast"}), {"ignored", "enemy"}},
        {"bits", LayerMask(1u << LayerMask::NameToLayer("Ground")), {"ground"}},
        {"nothing", LayerMask(), {}},
    };
    // Shared by all cases, so RaycastAll has to replace the old contents: the empty mask comes
    // last and expects an empty list after a case that found something.
    std::vector<RaycastHit2D> hits;
    for (const Case& c : cases) {
        Physics2D::RaycastAll({0, 0}, {1, 0}, 10.0f, c.mask, hits);
        EXPECT_EQ(Names(hits), c.expected) << c.label;
    }
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "ground");  // default layers
}

TEST_F(PhysicsQueryTest, HiddenCollidersAreNeverFound) {
    struct Case {
        const char* label;
        // Plain function pointers are enough because the lambdas in the table capture nothing; the
        // box and its parent are passed in for each case.
        void (*hide)(BoxCollider2D&, GameObject& parent);
        void (*show)(BoxCollider2D&, GameObject& parent);
    };
    const Case cases[] = {
        {"collider disabled", [](BoxCollider2D& c, GameObject&) { c.SetEnabled(false); },
         [](BoxCollider2D& c, GameObject&) { c.SetEnabled(true); }},
        {"object inactive", [](BoxCollider2D& c, GameObject&) { c.gameObject().SetActive(false); },
         [](BoxCollider2D& c, GameObject&) { c.gameObject().SetActive(true); }},
        {"parent inactive", [](BoxCollider2D&, GameObject& p) { p.SetActive(false); },
         [](BoxCollider2D&, GameObject& p) { p.SetActive(true); }},
    };
    for (const Case& c : cases) {
        GameObject* parent = Create("parent");
        BoxCollider2D* box = Box("box", {3, 0}, {1, 1});
        box->transform().SetParent(&parent->transform());
        // No step runs between hiding and the queries below, so the change must count at once. The
        // same holds for showing the box again further down.
        c.hide(*box, *parent);
        std::vector<Collider2D*> found;
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, all)) << c.label;
        EXPECT_EQ(Physics2D::OverlapCircleAll({3, 0}, 1.0f, all, found), 0) << c.label;
        EXPECT_EQ(Physics2D::OverlapPoint({3, 0}, all), nullptr) << c.label;
        Step(2);  // a fixed step does not bring it back either
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, all)) << c.label;
        c.show(*box, *parent);
        EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, all)) << c.label;
        // Destroying the parent takes the box with it. The step comes before the check so that the
        // destruction has been carried out, which also leaves the space empty for the next case.
        Object::Destroy(parent);
        Step();
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, all)) << c.label << ", destroyed";
    }
}

// With no distance to travel, the cast becomes an overlap test that also yields contacts. Each hit
// carries the collider's point nearest to the circle's centre and a normal from that point towards
// the centre.
TEST_F(PhysicsQueryTest, ZeroLengthCircleCastReportsAContactPointOnEachCollider) {
    Box("box", {1.2f, 0}, {1, 1});      // left face at x = 0.7
    Circle("circle", {0, 1.5f}, 1.0f);  // lowest point at y = 0.5
    auto* edge = Place<EdgeCollider2D>("edge", {0, -0.8f});
    edge->SetPoints(std::vector<Vector2>{{-2, 0}, {2, 0}});
    Box("around", {0, 0}, {0.2f, 0.2f});  // holds the centre
    Box("outside", {2.1f, 0}, {1, 1});    // left face at x = 1.6: just out of reach
    std::vector<RaycastHit2D> hits;
    // An assertion that stops the test, because the loop below indexes a table of four entries by
    // the number of hits. All distances are 0, so the list follows creation order, not how deep
    // each collider reaches into the circle.
    ASSERT_EQ(Physics2D::CircleCastAll({0, 0}, 1.0f, {0, 0}, 0.0f, all, hits), 4);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"box", "circle", "edge", "around"}));
    struct Expect {
        Vector2 point;
        Vector2 normal;
    };
    // For the last entry the centre lies inside the collider, so there is no direction from
    // surface to centre: the point is the centre itself and the normal is zero.
    const Expect expected[] = {
        {{0.7f, 0}, {-1, 0}}, {{0, 0.5f}, {0, -1}}, {{0, -0.8f}, {0, 1}}, {{0, 0}, {0, 0}}};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].point.x, expected[i].point.x, 1e-5f) << i;
        EXPECT_NEAR(hits[i].point.y, expected[i].point.y, 1e-5f) << i;
        EXPECT_NEAR(hits[i].normal.x, expected[i].normal.x, 1e-5f) << i;
        EXPECT_NEAR(hits[i].normal.y, expected[i].normal.y, 1e-5f) << i;
        EXPECT_EQ(hits[i].distance, 0.0f);
    }
    // The single cast breaks the tie the same way: "box" wins because it was created first,
    // although the circle's surface is nearer to the centre (0.5 against 0.7).
    EXPECT_EQ(NameOf(Physics2D::CircleCast({0, 0}, 1.0f, {0, 0}, 0.0f, all)), "box");
}

TEST_F(PhysicsQueryTest, MovingCircleCastMeetsTheInflatedShape) {
    Box("box", {3, 0}, {1, 1});
    Circle("ball", {0, 4}, 0.5f);
    // The distance is how far the circle's centre travels, 3 - 0.5 (half the box) - 0.5 (radius) =
    // 2. The point lies on the box's face at x = 2.5, not at the centre, which stops at x = 2.
    const RaycastHit2D toBox = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 10.0f, all);
    EXPECT_EQ(NameOf(toBox), "box");
    EXPECT_NEAR(toBox.distance, 2.0f, 1e-5f);
    EXPECT_NEAR(toBox.point.x, 2.5f, 1e-5f);
    EXPECT_NEAR(toBox.normal.x, -1.0f, 1e-5f);
    // Between two circles both radii come off: 4 - 0.5 - 0.5 = 3, with the contact at the ball's
    // lowest point, y = 3.5.
    const RaycastHit2D toBall = Physics2D::CircleCast({0, 0}, 0.5f, {0, 1}, 10.0f, all);
    EXPECT_EQ(NameOf(toBall), "ball");
    EXPECT_NEAR(toBall.distance, 3.0f, 1e-5f);
    EXPECT_NEAR(toBall.point.y, 3.5f, 1e-5f);
    // Passing the box's corner at a distance of the radius and a little more.
    EXPECT_TRUE(Physics2D::CircleCast({0, 0.99f}, 0.5f, {1, 0}, 10.0f, all));
    // The circle's lowest point is at y = 0.51 and the box's top at 0.5, so it clears by 0.01. In
    // the line before it was at 0.49 and had to hit.
    EXPECT_FALSE(Physics2D::CircleCast({0, 1.01f}, 0.5f, {1, 0}, 10.0f, all));
}

TEST_F(PhysicsQueryTest, CastsStartingInsideAColliderHitItAtDistanceZero) {
    Box("inside", {0, 0}, {2, 2});
    Box("beyond", {5, 0}, {1, 1});
    // The start is inside the box spanning -1 to 1. The hit is then the start point itself, and
    // the normal is the reversed ray direction rather than that of any face.
    const RaycastHit2D hit = Physics2D::Raycast({0.5f, 0}, {1, 0}, 10.0f, all);
    EXPECT_EQ(NameOf(hit), "inside");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, Vector2(0.5f, 0.0f));
    EXPECT_EQ(hit.normal, Vector2(-1.0f, 0.0f));
    std::vector<RaycastHit2D> hits;
    Physics2D::RaycastAll({0.5f, 0}, {1, 0}, 10.0f, all, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"inside", "beyond"}));
    // No length, no direction, nonsense: no abort, and only what holds the point.
    EXPECT_EQ(NameOf(Physics2D::Linecast({0.5f, 0}, {0.5f, 0}, all)), "inside");
    // The point sits in the gap between the boxes, which end at x = 1 and begin at x = 4.5, so a
    // cast of zero length must not pick up either.
    EXPECT_FALSE(Physics2D::Linecast({3, 0}, {3, 0}, all));
    EXPECT_EQ(NameOf(Physics2D::Raycast({0.2f, 0}, {0, 0}, 5.0f, all)), "inside");
    // Near 1000 a float cannot represent a step of 1e-9, so start and end come out as the same
    // point even though the length is above zero.
    EXPECT_FALSE(Physics2D::Raycast({1000.0f, 0}, {1, 0}, 1e-9f, all));
    // A direction that is not a number gives no hit, although the origin is inside a box. That
    // differs from the zero direction above, which still finds the collider around the start.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {std::nanf(""), 0}, 5.0f, all));
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f}, all)->gameObject().name(), "inside");
    EXPECT_EQ(Physics2D::OverlapPoint({1.1f, 0.0f}, all), nullptr);
}

TEST_F(PhysicsQueryTest, ShapesFollowTheirTransformsAtOnce) {
    struct Case {
        const char* label;
        void (*change)(Transform& parent, BoxCollider2D& box);
        float hitX;  // where a ray from the far left along y = 0 first meets the unit box
    };
    const Case cases[] = {
        {"parent moved",
         [](Transform& p, BoxCollider2D&) {
             // The box is a child, so it is carried along and its left face goes to 4 - 0.5 = 3.5.
             p.SetPosition({4, 0, 0});
         },
         3.5f},
        {"parent scaled",
         [](Transform& p, BoxCollider2D&) {
             // The half width of 0.5 grows to 1.5 about the parent's origin.
             p.SetLocalScale({3, 1, 1});
         },
         -1.5f},
        {"offset",
         [](Transform&, BoxCollider2D& b) {
             b.SetOffset({0.5f, 0});
         },
         0.0f},
        {"resized",
         [](Transform&, BoxCollider2D& b) {
             // Size is the full width, so 2 means one unit to each side of the centre.
             b.SetSize({2, 1});
         },
         -1.0f},
        {"turned",
         [](Transform& p, BoxCollider2D&) {
             // Turned by 45 degrees, the square points a corner at the ray, at half its diagonal:
             // sqrt(0.5), about 0.707, from the centre.
             p.SetEulerAngles({0, 0, 45});
         },
         -std::sqrt(0.5f)},
        {"mirrored",
         [](Transform& p, BoxCollider2D& b) {
             // The offset makes the box span x from 0 to 1. Without it the box would be symmetric
             // and the half turn below would change nothing the ray could see.
             b.SetOffset({0.5f, 0});
             // Half a turn about y reverses x, so the span 0 to 1 becomes -1 to 0 and the ray
             // enters at -1.
             p.SetEulerAngles({0, 180, 0});
         },
         -1.0f},
    };
    for (const Case& c : cases) {
        GameObject* parent = Create("parent");
        BoxCollider2D* box = Box("box", {0, 0}, {1, 1});
        box->transform().SetParent(&parent->transform());
        // This first query makes the world take in the box as it stands before the change. The
        // second query then proves that a shape already in use is brought up to date, not merely
        // that a new one is built correctly.
        ASSERT_TRUE(Physics2D::Raycast({-10, 0}, {1, 0}, 30.0f, all)) << c.label;
        c.change(parent->transform(), *box);
        const RaycastHit2D hit = Physics2D::Raycast({-10, 0}, {1, 0}, 30.0f, all);
        ASSERT_TRUE(hit) << c.label;
        EXPECT_NEAR(hit.point.x, c.hitX, 1e-4f) << c.label;
        // Takes the box out of queries at once, with no step needed, so the next case has the
        // space around the origin to itself.
        parent->SetActive(false);
    }
    BoxCollider2D* box = Box("upright", {0, 0}, {2, 1});
    box->transform().SetEulerAngles({0, 0, 90});
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.size.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size.y, 2.0f, 1e-4f);
}

// A query brings only the layers it asks for up to date, and only those whose transforms (or
// their parents) changed since: bodies moving on other layers cost it nothing.
TEST_F(PhysicsQueryTest, AQueryLooksOnlyAtLayersThatMoved) {
    for (int i = 0; i < 5; ++i) Box("ground", {i * 2.0f, -1}, {2, 1}, "Ground");
    std::vector<BoxCollider2D*> enemies;
    for (int i = 0; i < 40; ++i) enemies.push_back(Box("enemy", {i * 0.2f, 3}, {0.1f, 1}, "Enemy"));
    GameObject* rig = Create("rig");
    BoxCollider2D* part = Box("part", {20, 3}, {1, 1}, "Enemy");
    // Placed under the rig only so that it can later be moved through its parent. It shares the
    // enemies' layer, which matters for the counts below.
    part->transform().SetParent(&rig->transform());
    const LayerMask ground = LayerMask::GetMask({"Ground"}), enemy = LayerMask::GetMask({"Enemy"});
    PhysicsWorld& world = *PhysicsModule::Current()->WorldOf(scene());
    auto groundRay = [&] { return Physics2D::Raycast({-5, -1}, {1, 0}, 20, ground); };
    auto enemyRay = [&](float x) { return Physics2D::Raycast({x, 10}, {0, -1}, 20, enemy); };
    // These two queries bring both layers up to date before the counter is read, so the first
    // build does not enter the comparison.
    ASSERT_TRUE(groundRay());
    ASSERT_TRUE(enemyRay(1.0f));

    const unsigned long long before = world.syncChecks();
    for (BoxCollider2D* e : enemies) e->transform().Translate({0.01f, 0, 0});
    EXPECT_TRUE(groundRay());
    EXPECT_EQ(world.syncChecks(), before) << "moving enemies re-checked the ground";
    EXPECT_EQ(NameOf(enemyRay(0.005f)), "enemy");  // found where it moved to
    // One moved collider puts its whole layer up for checking: 41 checks for forty moved enemies
    // plus one more, which matches the part that stayed where it was. The ground layer adds none.
    EXPECT_EQ(world.syncChecks(), before + enemies.size() + 1);
    EXPECT_TRUE(groundRay());
    EXPECT_TRUE(enemyRay(1.0f));
    EXPECT_EQ(world.syncChecks(), before + enemies.size() + 1) << "nothing moved since";

    // A parent's move marks the layers of the colliders under it.
    rig->transform().SetPosition({-30, 0, 0});
    // The part stood at x = 20 under a rig at the origin, so moving the rig to -30 puts it at -10.
    // Its own transform was never touched, so only the parent's move can have marked the layer.
    EXPECT_EQ(NameOf(enemyRay(-10.0f)), "part");
}

// A row of parallel rays answers each ray exactly as a single ray would: over boxes, circles,
// slopes and edges, rays that start inside, touch, miss or tie.
TEST_F(PhysicsQueryTest, ARowOfRaysHitsWhatEachRayHitsAlone) {
    Box("floor", {0, -1}, {20, 2}, "Ground");
    Box("twin", {3, 0.5f}, {1, 1}, "Ground");  // two boxes overlapping: ties
    Box("twin2", {3, 1.2f}, {1, 1}, "Ground");
    Circle("rock", {-2, 0.4f}, 0.4f, "Ground");
    const std::vector<Vector2> slope{{5, 0}, {8, 2}};
    Place<EdgeCollider2D>("slope", {0, 0}, "Ground")->SetPoints(slope);
    Box("enemy", {1, 0.5f}, {0.5f, 1}, "Enemy");  // not asked for
    const LayerMask ground = LayerMask::GetMask({"Ground"});
    // A fixed seed keeps the trials the same on each run, so the trial and ray numbers printed on
    // a failure lead back to the same case.
    Random rng(11);
    const Vector2 directions[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    for (int trial = 0; trial < 200; ++trial) {
        // All four are of unit length, which lets them be passed to RaycastUnit below as they are.
        const Vector2 d = directions[trial % 4];
        const float length = trial % 7 == 0 ? Physics2D::Infinity : rng.NextRange(0.0f, 6.0f);
        std::vector<Vector2> origins;
        // Every fifth row starts inside both twins (a tie at distance 0).
        const Vector2 start = trial % 5 == 0
                                  ? Vector2{2.6f, 0.75f}
                                  : Vector2{rng.NextRange(-4.0f, 8.0f), rng.NextRange(-0.5f, 2.5f)};
        // Rows hold one to six rays. The origins are spread across the direction of travel by
        // swapping its components: for a ray along x the offset runs along y, in steps of 0.05,
        // and the other way round.
        for (int i = 0; i < 1 + trial % 6; ++i)
            origins.push_back(start + Vector2(std::fabs(d.y), std::fabs(d.x)) *
                                          (0.05f * static_cast<float>(i)));
        // Sized before the call, because the row query writes one result per origin into the
        // storage it is given, at the origin's own index.
        std::vector<RaycastHit2D> row(origins.size());
        Physics2D::RaycastRow(origins, d, length, ground, row);
        for (size_t i = 0; i < origins.size(); ++i) {
            const RaycastHit2D alone = Physics2D::RaycastUnit(origins[i], d, length, ground);
            SCOPED_TRACE(testing::Message() << "trial " << trial << " ray " << i);
            // Names are compared first, with "-" standing for a miss, so a ray that hits in only
            // one of the two ways fails here. The fields are compared only when there was a hit.
            ASSERT_EQ(NameOf(row[i]), NameOf(alone));
            if (!alone) continue;
            // Exact equality, not a tolerance: the row may share work between rays but must not
            // change even the last digit of a result.
            EXPECT_EQ(row[i].distance, alone.distance);
            EXPECT_EQ(row[i].fraction, alone.fraction);
            EXPECT_EQ(row[i].point, alone.point);
            EXPECT_EQ(row[i].normal, alone.normal);
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapQueriesTestTheExactShapes) {
    auto* l = Place<PolygonCollider2D>("L", {0, 0});  // an L: the notch at the top right is empty
    l->SetPoints(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    Circle("round", {5, 0}, 1.0f);
    auto* edge = Place<EdgeCollider2D>("line", {0, -3});
    edge->SetPoints(std::vector<Vector2>{{-1, 0}, {1, 0}, {3, 2}});
    struct Case {
        const char* label;
        Vector2 point;
        std::vector<std::string> expected;
    };
    // The two circle cases differ only in distance from its centre: (0.6, 0.6) is about 0.85 away
    // and inside the radius of 1, while (0.8, 0.8) is about 1.13 away yet still within the
    // bounding box. An edge has no area, so a point on it finds nothing.
    const Case points[] = {{"in the arm", {1.5f, 0.5f}, {"L"}},
                           {"in the notch", {1.5f, 1.5f}, {}},
                           {"in the circle", {5.6f, 0.6f}, {"round"}},
                           {"in the circle's box only", {5.8f, 0.8f}, {}},
                           {"on the edge", {0, -3}, {}}};
    for (const Case& c : points) {
        Collider2D* found = Physics2D::OverlapPoint(c.point, all);
        EXPECT_EQ(found ? std::vector<std::string>{found->gameObject().name()}
                        : std::vector<std::string>{},
                  c.expected)
            << c.label;
    }
    std::vector<Collider2D*> found;
    // Spans 1.05 to 1.55 on both axes, just clear of the L's inner sides at 1. Turned by 45
    // degrees below, its corners reach half a diagonal, about 0.354, so one gets to x = 0.946 and
    // enters the arm.
    Physics2D::OverlapBoxAll({1.3f, 1.3f}, {0.5f, 0.5f}, 0.0f, all, found);
    EXPECT_TRUE(found.empty());  // in the notch
    Physics2D::OverlapBoxAll({1.3f, 1.3f}, {0.5f, 0.5f}, 45.0f, all, found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"L"}));  // its corner reaches the arm
    // The second segment runs from (1, -3) to (3, -1) in world space, and its midpoint (2, -2) is
    // the centre of this box.
    Physics2D::OverlapBoxAll({2.0f, -2.0f}, {0.4f, 0.4f}, 0.0f, all, found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"line"}));  // crosses the rising part
    // Reaches x = 4.1, just past the circle's leftmost point at 4. The last query reaches only 3.9
    // and also stays clear of the L, which ends at x = 2.
    Physics2D::OverlapCircleAll({3.5f, 0}, 0.6f, all, found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"round"}));
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0}, 0.9f, all), nullptr);
}

}  // namespace
}  // namespace parapet

namespace parapet {
namespace {

// Upright boxes take a short way to their hull: each must come out the very shape that the
// general hull makes of the same corners (given as a polygon with a corner twice, which takes
// the long way), mirrored, scaled, offset and turned alike.
TEST_F(PhysicsQueryTest, ABoxIsTheShapeOfItsCornersAsAPolygon) {
    struct Case {
        Vector2 position;
        Vector3 euler;
        Vector3 scale;
        Vector2 size;
        Vector2 offset;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1}, {0, 0}},
        {{3.3f, -1.7f}, {0, 180, 0}, {1, 1, 1}, {0.45f, 0.9f}, {0.05f, 0.45f}},
        {{-120.25f, 7.1f}, {0, 0, 0}, {-1, 1, 1}, {0.3f, 1.7f}, {-0.1f, 0}},
        {{0.1f, 0.2f}, {180, 0, 0}, {2.5f, 0.4f, 1}, {1, 1}, {0, 0.3f}},
        {{1e4f, -3}, {0, 180, 0}, {0.7f, -1.3f, 1}, {0.6f, 0.6f}, {0.2f, -0.2f}},
        {{5, 5}, {0, 0, 90}, {1, 1, 1}, {2, 0.5f}, {0, 0}},
        {{-2, 1}, {0, 0, 30}, {1, 1, 1}, {1, 0.25f}, {0.1f, 0}},
        {{0, 0}, {0, 0, 0}, {1, 1, 1}, {1e-4f, 1e-4f}, {0, 0}},  // too small: no shape
    };
    // The %a format writes a float exactly, in hexadecimal, so two texts match only when the
    // values are identical. It even tells 0 from -0, which a comparison with == would treat as
    // equal.
    auto bits = [](float f) {
        char text[32];
        std::snprintf(text, sizeof text, " %a", static_cast<double>(f));
        return std::string(text);
    };
    // Box and polygon lie on top of each other, so separate layers are what lets a query address
    // one without the other.
    const LayerMask boxes = LayerMask::GetMask({"Ground"}),
                    polygons = LayerMask::GetMask({"Enemy"});
    int hits = 0;
    for (const Case& c : cases) {
        BoxCollider2D* box = Box("box", c.position, c.size, "Ground");
        auto* polygon = Place<PolygonCollider2D>("polygon", c.position, "Enemy");
        const Vector2 h = c.size * 0.5f;
        const std::vector<Vector2> corners{
            {-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}};
        polygon->SetPoints(corners);
        for (Collider2D* collider :
             {static_cast<Collider2D*>(box), static_cast<Collider2D*>(polygon)}) {
            collider->SetOffset(c.offset);
            collider->transform().SetEulerAngles(c.euler);
            collider->transform().SetLocalScale(c.scale);
        }
        // Read after the transform and offset are set, so the rays below are aimed at the shape
        // where it ended up.
        const Bounds bounds = box->bounds();
        const Vector2 centre = Vector2(bounds.center);
        const float reach = Vector2(bounds.extents()).Magnitude();
        for (int i = 0; i < 32; ++i) {
            // The step is a sixteenth of pi, so 32 steps make one full turn around the shape.
            const float a = 0.196349541f * static_cast<float>(i);
            const Vector2 from = centre + Vector2(std::cos(a), std::sin(a)) * 3.0f;
            const Vector2 to = centre + Vector2(0.2f * static_cast<float>(i % 3 - 1), 0);
            const Vector2 unit(std::cos(a), std::sin(a));
            const Vector2 near = centre + unit * (reach + 0.3f);
            // Steps through the four corners of the bounds as i grows. For a box that is not
            // tilted these are its own corners, so the ray from beyond the corner to the centre
            // passes exactly through a vertex.
            const Vector2 corner(i % 2 ? bounds.min().x : bounds.max().x,
                                 i % 4 < 2 ? bounds.min().y : bounds.max().y);
            for (int kind = 0; kind < 4; ++kind) {
                // Rays from around, from inside and at a corner, and a circle touching from
                // near by (its contact point comes from a search that starts at a corner).
                const Vector2 start = kind == 0   ? from
                                      : kind == 1 ? centre
                                      : kind == 2 ? corner + (corner - centre)
                                                  : near;
                auto cast = [&](LayerMask mask) {
                    if (kind == 2) return Physics2D::Linecast(start, centre, mask);
                    // The start is reach + 0.3 from the centre and the radius is reach + 0.35, so
                    // the circle always extends 0.05 past the centre of the bounds while its own
                    // centre stays outside the shape.
                    if (kind == 3)
                        return Physics2D::CircleCast(start, reach + 0.35f, Vector2::zero(), 0.0f,
                                                     mask);
                    // Ends as far beyond the target as the start is before it, so a ray from
                    // around crosses the shape. From the centre, every third i has its target at
                    // the centre too, which makes a cast of zero length.
                    return Physics2D::Linecast(start, to + (to - start), mask);
                };
                const RaycastHit2D a1 = cast(boxes);
                const RaycastHit2D a2 = cast(polygons);
                SCOPED_TRACE(testing::Message() << "case at " << c.position.x << ", ray " << i);
                ASSERT_EQ(static_cast<bool>(a1), static_cast<bool>(a2));
                if (!a1) continue;
                ++hits;
                EXPECT_EQ(bits(a1.point.x) + bits(a1.point.y) + bits(a1.normal.x) +
                              bits(a1.normal.y) + bits(a1.distance) + bits(a1.fraction),
                          bits(a2.point.x) + bits(a2.point.y) + bits(a2.normal.x) +
                              bits(a2.normal.y) + bits(a2.distance) + bits(a2.fraction));
            }
        }
        // Two cases share the origin, so the shapes of a finished case must be out of the way
        // before the next begins.
        box->gameObject().SetActive(false);
        polygon->gameObject().SetActive(false);
    }
    // Pairs of misses agree too, so the comparison alone could pass without testing any contact.
    // Of the 1024 casts, more than 600 must have hit.
    EXPECT_GT(hits, 600);
}

// A layer that stands still is answered from strips along x instead of its tree: every query
// must come out bit for bit as the tree gives it, ties at shared vertices and between
// overlapping colliders included, and queries too wide for a strip fall back to the tree.
TEST_F(PhysicsQueryTest, StripsOfAStillLayerAnswerAsTheTreeDoes) {
    std::vector<Vector2> road;
    // The step of 0.25 is exact in binary, so x reaches 30 without drift and the road gets 121
    // points.
    for (float x = 0.0f; x <= 30.0f; x += 0.25f)
        road.push_back({x, 0.3f * std::sin(x * 0.35f) + 0.2f * std::sin(x * 0.9f)});
    Place<EdgeCollider2D>("road", {0, 0}, "Ground")->SetPoints(road);
    Box("wall", {-8, -0.8f}, {16, 3.6f}, "Ground");
    Box("twin", {12, 0.5f}, {1, 1}, "Ground");  // overlapping boxes: ties between colliders
    Box("twin2", {12, 1.2f}, {1, 1}, "Ground");
    Circle("rock", {20, 0.4f}, 0.4f, "Ground");
    Box("turned", {25, 1}, {1, 0.5f}, "Ground")->transform().SetEulerAngles({0, 0, 30});
    Box("enemy", {5, 0.5f}, {0.5f, 1}, "Enemy");  // not asked for
    const LayerMask ground = LayerMask::GetMask({"Ground"});
    PhysicsWorld& world = *PhysicsModule::Current()->WorldOf(scene());

    auto bits = [](float f) {
        char text[32];
        std::snprintf(text, sizeof text, " %a", static_cast<double>(f));
        return std::string(text);
    };
    // A miss is written out in full as well, so the two routes must also agree on what the fields
    // hold when nothing was hit.
    auto describe = [&](const RaycastHit2D& h) {
        return NameOf(h) + bits(h.point.x) + bits(h.point.y) + bits(h.normal.x) + bits(h.normal.y) +
               bits(h.distance) + bits(h.fraction);
    };
    // Every kind of query from each start, all answers in one text.
    Random rng(5);
    std::vector<Vector2> starts;
    // A ray straight down from here lands on a vertex shared by two segments, which is where the
    // order of testing could change the answer.
    for (const Vector2& p : road) starts.push_back({p.x, p.y + 0.5f});  // above the vertices
    for (int i = 0; i < 150; ++i)
        starts.push_back({rng.NextRange(-18.0f, 34.0f), rng.NextRange(-3.0f, 3.0f)});
    starts.push_back({12.0f, 0.9f});  // inside both twins
    // Depends only on the starts and the world, with no random draws inside, so it can be run
    // again after each switch and the texts compared directly.
    auto answers = [&] {
        std::string out;
        std::vector<RaycastHit2D> hits;
        std::vector<Collider2D*> found;
        for (size_t i = 0; i < starts.size(); ++i) {
            const Vector2 p = starts[i];
            // Every ninth length is infinite; the others run from 0.05 to 2.05, so that some rays
            // stop short and others reach the ground.
            const float length = i % 9 == 0 ? Physics2D::Infinity : 0.05f + 0.4f * (i % 6);
            const Vector2 d = i % 4 == 0 ? Vector2{0.6f, -0.8f} : Vector2{-0.6f, -0.8f};
            out += describe(Physics2D::RaycastUnit(p, Vector2::down(), length, ground));
            out += describe(Physics2D::RaycastUnit(p, Vector2::right(), length, ground));
            out += describe(Physics2D::Raycast(p, d, length, ground));
            out += describe(Physics2D::Linecast(p, p + Vector2(3.0f, -2.0f), ground));
            out += describe(Physics2D::Raycast(p, Vector2::zero(), 1.0f, ground));
            Physics2D::RaycastAll(p, d, length, ground, hits);
            for (const RaycastHit2D& h : hits) out += describe(h);
            const Vector2 row[4] = {p, p + Vector2(0.1f, 0), p + Vector2(0.2f, 0),
                                    p + Vector2(0.3f, 0)};
            RaycastHit2D rowHits[4];
            Physics2D::RaycastRow(row, Vector2::down(), length, ground, rowHits);
            for (const RaycastHit2D& h : rowHits) out += describe(h);
            Physics2D::CircleCastAll(p, 0.3f, d, length, ground, hits);
            for (const RaycastHit2D& h : hits) out += describe(h);
            out += describe(Physics2D::CircleCast(p, 0.2f, Vector2::down(), length, ground));
            Physics2D::OverlapBoxAll(p, {0.4f + 0.3f * (i % 5), 0.6f}, 0.0f, ground, found);
            Physics2D::OverlapCircleAll(p, 0.1f + 0.2f * (i % 4), ground, found);
            for (const Collider2D* c : found) out += " " + c->gameObject().name();
            if (const Collider2D* c = Physics2D::OverlapPoint(p, ground))
                out += " " + c->gameObject().name();
            out += "\n";
        }
        return out;
    };
    // The largest threshold keeps the strips from coming into use, so this run gives the tree's
    // answers as the reference. Setting it to 0 afterwards lets the strips answer from the first
    // query on.
    world.SetQuietQueriesBeforeStrips(~0u);
    const std::string byTree = answers();
    world.SetQuietQueriesBeforeStrips(0);
    const unsigned long long before = world.stripQueries();
    const std::string byStrips = answers();
    // Equal texts would prove nothing if both runs had used the tree. The counter must rise by
    // more than one per start; it need not cover all queries, since wide ones fall back.
    EXPECT_GT(world.stripQueries(), before + starts.size()) << "the strips were not used";
    EXPECT_EQ(byStrips, byTree);

    // A moved collider changes the tree: the strips are cut again from it.
    BoxCollider2D* twin = Box("late", {3, 0.2f}, {0.5f, 0.5f}, "Ground");
    twin->transform().SetPosition({14, 0.4f, 0});
    // The earlier reference no longer holds with the new box in place, so the tree is asked again
    // before the strips are compared with it.
    world.SetQuietQueriesBeforeStrips(~0u);
    const std::string movedByTree = answers();
    world.SetQuietQueriesBeforeStrips(0);
    EXPECT_EQ(answers(), movedByTree);
}

TEST_F(PhysicsQueryTest, EachSceneHasItsWorldAndKeptObjectsMoveOn) {
    BoxCollider2D* kept = Box("kept", {3, 0}, {1, 1});
    auto* body = kept->gameObject().AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetVelocity({1, 0});
    Box("left behind", {6, 0}, {1, 1});
    // Must come before the load, which removes the objects that are not kept. It is also what
    // keeps the pointers to the box and its body usable afterwards.
    SceneManager::DontDestroyOnLoad(&kept->gameObject());
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "new", "position": [9, 0],
        "components": [{"type": "BoxCollider2D"}]}]})"));
    std::vector<RaycastHit2D> hits;
    // Asked before any step: the kept box must already be in the new scene's world, and the one
    // left behind must be gone from the results.
    Physics2D::RaycastAll({0, 0}, {1, 0}, 20.0f, all, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"kept", "new"}));
    FixedSteps(5);  // the kept body still moves, in its new world
    // Five fixed steps of 0.02 seconds at one unit per second move the body from 3 to 3.1, which
    // shows that its velocity survived the change of world.
    EXPECT_NEAR(kept->transform().position().x, 3.0f + 5 * 0.02f, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace parapet
