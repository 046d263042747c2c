/*
 * Checks how CheckTargetHelper decides whether something on its target layer stands in the zone it
 * watches: a fan of lines by default, a box or a circle when checkTargetType says so. The fixture
 * puts the helper on a unit at the origin and Target() places small circles around it. The tests
 * then ask with 1 for right or -1 for left, and read the answer together with the fields the
 * helper fills in on the way, such as dir, limitUp and the mirrored offsets. Tables with targets
 * reuse one helper, so each row switches its target off before the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/archer/CheckTargetHelper.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A unit at the origin looking for things on the "Enemy" layer.
class CheckTargetHelperTest : public test::EngineFixture {
protected:
    CheckTargetHelperTest() {
        helper = Create("unit")->AddComponent<CheckTargetHelper>();
        helper->targetLayer = LayerMask::GetMask({"Enemy"});
    }
    // The small default radius keeps hits exact: a line has to pass within 0.05 of `at` to touch
    // the circle, so a row can tell one line of the fan from its neighbour.
    GameObject* Target(Vector2 at, float radius = 0.05f, std::string_view layer = "Enemy") {
        GameObject* go = Create("target");
        go->layer = LayerMask::NameToLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return go;
    }
    CheckTargetHelper* helper = nullptr;
};

TEST_F(CheckTargetHelperTest, TheFanReachesSixPointsAcrossTheSegmentAhead) {
    struct Case {
        Vector2 at;
        int direction;
        bool seen;
    };
    // The lines end at x = 5 with y = 2.5, 1.5, 0.5, -0.5, -1.5 and -2.5. A target at y = 2.0
    // falls between two ends, 3.0 lies above the top one, and x = 5.3 is past the end of a line.
    // The last row sits halfway along the line to (5, 0.5), so the whole line counts and not just
    // its end.
    const Case cases[] = {
        {{5, 2.5f}, 1, true},   {{5, 1.5f}, 1, true},   {{5, 0.5f}, 1, true},
        {{5, -0.5f}, 1, true},  {{5, -1.5f}, 1, true},  {{5, -2.5f}, 1, true},
        {{5, 2.0f}, 1, false},  {{5, 3.0f}, 1, false},  {{5.3f, 0.5f}, 1, false},
        {{-5, 2.5f}, -1, true}, {{5, 2.5f}, -1, false}, {{2.5f, 0.25f}, 1, true},
    };
    for (const Case& c : cases) {
        GameObject* target = Target(c.at);
        EXPECT_EQ(helper->CheckTarget(c.direction), c.seen) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(helper->dir, c.direction);
        target->SetActive(false);
    }
    // Nothing is active any more; this call is made for the fields it leaves behind, which are
    // filled in even when no target is seen.
    helper->CheckTarget(1);
    EXPECT_EQ(helper->limitUp, Vector3(5, 2.5f, 0));
    EXPECT_EQ(helper->checkPoint.Get(), &helper->transform());  // filled in and kept
}

TEST_F(CheckTargetHelperTest, BoxAndCircleOffsetsMirrorToTheFacingSide) {
    struct Case {
        CheckTargetHelper::CheckTargetType type;
        const char* label;
    };
    for (const Case& c : {Case{CheckTargetHelper::CheckTargetType::Box, "box"},
                          Case{CheckTargetHelper::CheckTargetType::Circle, "circle"}}) {
        helper->checkTargetType = c.type;
        helper->size = {1, 1};
        helper->radius = 0.5f;
        helper->boxOffset = {2, 0};
        helper->circleOffset = {2, 0};
        // The box then covers x from -2.5 to -1.5 and the circle has the same width, so the target
        // is met only if the offset of 2 has been mirrored to -2.
        GameObject* left = Target({-2, 0});
        EXPECT_TRUE(helper->CheckTarget(-1)) << c.label;
        EXPECT_EQ(c.type == CheckTargetHelper::CheckTargetType::Box ? helper->boxOffset.x
                                                                    : helper->circleOffset.x,
                  -2.0f)
            << c.label;
        // Facing right has to put the offset back to +2, since the helper writes the mirrored
        // value into its own field and the next call starts from it.
        EXPECT_FALSE(helper->CheckTarget(1)) << c.label;
        EXPECT_EQ(c.type == CheckTargetHelper::CheckTargetType::Box ? helper->boxOffset.x
                                                                    : helper->circleOffset.x,
                  2.0f)
            << c.label;
        left->SetActive(false);
    }
}

TEST_F(CheckTargetHelperTest, ZonesTestOverlapOnlyAtTheirEdge) {
    helper->size = {2, 2};  // the box reaches x = 1; the circle of radius 1 as well
    helper->radius = 1.0f;
    struct Case {
        CheckTargetHelper::CheckTargetType type;
        float targetEdge;  // where the target's left side is
        bool seen;
    };
    // The edges lie 0.02 to either side of the reach of 1, near enough to pin the border and far
    // enough that rounding does not decide the result.
    const Case cases[] = {{CheckTargetHelper::CheckTargetType::Box, 0.98f, true},
                          {CheckTargetHelper::CheckTargetType::Box, 1.02f, false},
                          {CheckTargetHelper::CheckTargetType::Circle, 0.98f, true},
                          {CheckTargetHelper::CheckTargetType::Circle, 1.02f, false}};
    for (const Case& c : cases) {
        helper->checkTargetType = c.type;
        // The centre is one radius beyond the wanted edge: 0.98 + 0.5 puts it at 1.48.
        GameObject* target = Target({c.targetEdge + 0.5f, 0}, 0.5f);
        EXPECT_EQ(helper->CheckTarget(1), c.seen)
            << static_cast<int>(c.type) << " " << c.targetEdge;
        target->SetActive(false);
    }
}

TEST_F(CheckTargetHelperTest, OtherLayersNeitherCountNorBlock) {
    GameObject* wall = Create("wall");
    wall->layer = LayerMask::NameToLayer("Ground");
    wall->transform().SetPosition({2, 0});
    // Spans x from 1.75 to 2.25 and y from -5 to 5, so each line of the fan has to cross it.
    wall->AddComponent<BoxCollider2D>()->SetSize({0.5f, 10});
    EXPECT_FALSE(helper->CheckTarget(1));  // the wall alone does not count
    Target({4, 0.4f});                     // on the line to (5, 0.5)
    EXPECT_TRUE(helper->CheckTarget(1));   // and does not hide what is behind it
}

TEST_F(CheckTargetHelperTest, LineCountsOfZeroOrLessAreHandled) {
    Target({5, 0});
    Target({5, 2.5f});
    helper->numberLineCheck = 0;  // a single line to the point ahead
    EXPECT_TRUE(helper->CheckTarget(1));
    EXPECT_FALSE(helper->CheckTarget(-1));
    helper->numberLineCheck = -1;
    // A negative count casts no line at all, so even the target straight ahead is missed.
    EXPECT_FALSE(helper->CheckTarget(1));
    // The limits are still worked out for the new direction, although the call before last faced
    // left and no line was cast now.
    EXPECT_EQ(helper->limitUp, Vector3(5, 2.5f, 0));
}

TEST_F(CheckTargetHelperTest, ManualCheckUsesItsOwnDistance) {
    Target({3, 0.5f});
    EXPECT_FALSE(helper->CheckTargetManual(1, 3.0f));                   // no check point chosen yet
    helper->checkTargetType = CheckTargetHelper::CheckTargetType::Box;  // ignored by the manual
    // Called for its side effect: it fills in checkPoint, without which the manual check above
    // answered false.
    helper->CheckTarget(1);
    EXPECT_TRUE(helper->CheckTargetManual(1, 3.0f));
    // With a reach of 2 the fan ends well short of the circle, whose left side is at 2.95.
    EXPECT_FALSE(helper->CheckTargetManual(1, 2.0f));
    EXPECT_FALSE(helper->CheckTargetManual(-1, 3.0f));
    // The manual check records its direction as well; CheckTarget had left 1 here.
    EXPECT_EQ(helper->dir, -1);
}

TEST_F(CheckTargetHelperTest, TheFanTurnsWithTheCheckPointAndItsParents) {
    GameObject* point = Create("point");
    point->transform().SetParent(&helper->transform());
    helper->checkPoint = &point->transform();
    struct Case {
        float parentTurn, pointTurn;  // about z
        Vector2 limitUp;
    };
    // The point ahead stays at (5, 0) in world axes and only the segment across it turns,
    // following the check point's up direction. Turned by 90 degrees, up is (-1, 0), so the top
    // end is (5 - 2.5, 0) = (2.5, 0); at 180 it is (5, -2.5). Parent and point turns add up, so
    // -90 and 90 cancel. The repeated and returning rows show that the result depends on the
    // current turn and not on earlier calls.
    const Case cases[] = {
        {0, 0, {5, 2.5f}},  {90, 0, {2.5f, 0}},   {90, 0, {2.5f, 0}},   {0, 0, {5, 2.5f}},
        {0, 90, {2.5f, 0}}, {-90, 90, {5, 2.5f}}, {180, 0, {5, -2.5f}}, {0, 0, {5, 2.5f}},
    };
    for (const Case& c : cases) {
        helper->transform().SetLocalEulerAngles({0, 0, c.parentTurn});
        point->transform().SetLocalEulerAngles({0, 0, c.pointTurn});
        helper->CheckTarget(1);
        EXPECT_NEAR(helper->limitUp.x, c.limitUp.x, 1e-5f) << c.parentTurn << " " << c.pointTurn;
        EXPECT_NEAR(helper->limitUp.y, c.limitUp.y, 1e-5f) << c.parentTurn << " " << c.pointTurn;
    }
}

}  // namespace
}  // namespace parapet
