#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/ObjectCloner.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/battle/GameManager.h"
#include "game/enemies/Controller2D.h"
#include "game/enemies/EnemyCallMinion.h"
#include "game/enemies/EnemyMeleeAttack.h"
#include "game/enemies/ICanTakeDamage.h"
#include "game/enemies/SmartEnemyGrounded.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

class Target final : public Component, public ICanTakeDamage {
public:
    int hits = 0;
    void TakeDamage(float, Vector2, Vector2, GameObject*, BODYPART,
                    const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) override {
        ++hits;
    }
};

// A running battle on flat ground at y = 0, and a walker made from object data: a 0.5 x 1 box
// with its origin at the feet, walking at 2 units a second under a gravity of 35.
class SmartEnemyGroundedTest : public test::EngineFixture {
protected:
    SmartEnemyGroundedTest() {
        gm = Create("GameManager")->AddComponent<GameManager>();
        gm->State = GameState::Playing;
        GameObject* ground = Create("ground");
        ground->layer = LayerMask::NameToLayer("Ground");
        const std::vector<Vector2> points{{-30, 0}, {30, 0}};
        ground->AddComponent<EdgeCollider2D>()->SetPoints(points);
    }
    SmartEnemyGrounded* MakeWalker(Vector2 at, std::string_view startBehavior = "WALK_LEFT",
                                   std::string_view extra = "") {
        const std::string json = R"({"name": "Walker", "layer": "Enemy", "components": [
            {"type": "SmartEnemyGrounded", "useGravity": true, "walkSpeed": 2,
             "attackType": "MELEE", "startBehavior": ")" +
                                 std::string(startBehavior) + R"("},
            {"type": "BoxCollider2D", "size": [0.5, 1], "offset": [0, 0.5]},
            {"type": "Controller2D", "collisionMask": ["Ground", "Fortress"]},
            {"type": "EnemyMeleeAttack", "targetLayer": ["Player"], "radiusCheck": 0.6}
            )" + std::string(extra) +
                                 "]}";
        templates.push_back(SceneLoader::LoadTemplate(json, "walker"));
        GameObject* copy = Instantiate(*templates.back().front(), {at.x, at.y, 0}, {});
        Step();  // Start
        return copy->GetComponent<SmartEnemyGrounded>();
    }
    GameObject* Template(std::string_view json) {
        templates.push_back(SceneLoader::LoadTemplate(json, "template"));
        return templates.back().front().get();
    }
    GameObject* Box(std::string_view layer, Vector2 centre, Vector2 size) {
        GameObject* go = Create("box");
        go->layer = LayerMask::NameToLayer(layer);
        go->transform().SetPosition(centre);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    static float X(const Component* c) { return c->transform().position().x; }
    static float Y(const Component* c) { return c->transform().position().y; }

    GameManager* gm = nullptr;
    std::vector<ObjectTree> templates;
};

TEST_F(SmartEnemyGroundedTest, WalksItsWayAndStopsAtAWallWithoutPushingIntoIt) {
    struct Case {
        const char* startBehavior;
        float wallX;  // centre of a 1 unit thick wall
        float stopX;  // where the walker's centre comes to rest against it
        bool facesRight;
    };
    const Case cases[] = {{"WALK_LEFT", -3.0f, -2.25f, false},
                          {"WALK_RIGHT", 3.0f, 2.25f, true}};  // turns round at start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startBehavior);
        GameObject* wall = Box("Fortress", {c.wallX, 2.0f}, {1.0f, 4.0f});
        SmartEnemyGrounded* walker = MakeWalker({0, 0.01f}, c.startBehavior);
        EXPECT_EQ(walker->isFacingRight(), c.facesRight);
        StepSeconds(0.5);
        EXPECT_GT(std::fabs(walker->velocity.x), 1.9f);  // up to speed on the ground
        EXPECT_TRUE(walker->controller.Get()->collisions.below);
        StepSeconds(2.5);
        EXPECT_NEAR(X(walker), c.stopX, 0.03f);
        EXPECT_EQ(walker->velocity.x, 0.0f);
        const CollisionInfo& hit = walker->controller.Get()->collisions;
        EXPECT_TRUE(c.facesRight ? hit.right : hit.left);
        EXPECT_EQ(walker->enemyState, ENEMYSTATE::WALK);
        EXPECT_NEAR(Y(walker), 0.0f, 0.02f);
        walker->gameObject().SetActive(false);
        wall->SetActive(false);
    }
}

TEST_F(SmartEnemyGroundedTest, AFrozenEnemyFallsSlowsToAStopAndChoosesNoAttack) {
    auto* target = Box("Player", {-0.6f, 0.5f}, {0.4f, 1.0f})->AddComponent<Target>();
    SmartEnemyGrounded* walker = MakeWalker({0, 3.0f});
    auto* melee = walker->GetComponent<EnemyMeleeAttack>();
    walker->isPlayerDetected = true;  // its target was seen
    walker->SetForce(-2.0f, 0.0f);
    walker->Freeze(10.0f, nullptr);
    ASSERT_EQ(walker->enemyEffect, ENEMYEFFECT::FREEZE);

    float highest = Y(walker);
    StepSeconds(0.15);
    EXPECT_LT(Y(walker), highest);                   // falling
    EXPECT_LT(std::fabs(walker->velocity.x), 2.0f);  // and slowing
    StepSeconds(0.85);
    EXPECT_NEAR(Y(walker), 0.0f, 0.02f);  // landed
    EXPECT_TRUE(walker->controller.Get()->collisions.below);
    EXPECT_NEAR(walker->velocity.x, 0.0f, 1e-3f);
    EXPECT_NE(walker->enemyState, ENEMYSTATE::ATTACK);
    EXPECT_TRUE(melee->AllowAction());  // no swing was started

    // Thawed, its next choice attacks what stands in reach.
    walker->UnFreeze();
    Step();
    EXPECT_EQ(walker->enemyState, ENEMYSTATE::ATTACK);
    EXPECT_FALSE(melee->AllowAction());
    (void)target;
}

TEST_F(SmartEnemyGroundedTest, ASummonerSummonsFromItsAttackChoiceWhenItsGateAllows) {
    GameObject* minion = Template(R"({"name": "Minion"})");
    SmartEnemyGrounded* shaman = MakeWalker({0, 0.01f}, "WALK_LEFT",
                                            R"(, {"type": "EnemyCallMinion",
        "layerAsGround": ["Ground"], "delayCallMin": 0.5, "delayCallMax": 0.5,
        "distanceMin": 1, "distanceMax": 2, "numberMinionMax": 1})");
    auto* summoner = shaman->GetComponent<EnemyCallMinion>();
    summoner->minion = minion;
    shaman->isPlayerDetected = true;
    Step();
    EXPECT_EQ(shaman->enemyState, ENEMYSTATE::WALK);  // its cool-down first
    StepSeconds(0.5);
    EXPECT_EQ(shaman->enemyState, ENEMYSTATE::ATTACK);
    EXPECT_FALSE(shaman->attackCheckAllowed());

    // The summoning clip's action frame.
    shaman->AnimCallMinion();
    ASSERT_EQ(summoner->minions().size(), 1u);
    const float minionX = summoner->minions()[0].Get()->transform().position().x;
    EXPECT_LE(minionX, X(shaman) - 1.0f);  // ahead, on the side it faces
    StepSeconds(1.9);
    EXPECT_FALSE(shaman->attackCheckAllowed());
    StepSeconds(0.2);
    EXPECT_TRUE(shaman->attackCheckAllowed());
    // With its one minion alive the gate is shut: the ordinary attack choice runs, and with
    // nothing in reach it walks on.
    StepSeconds(1.0);
    EXPECT_EQ(summoner->minions().size(), 1u);
    EXPECT_EQ(shaman->enemyState, ENEMYSTATE::WALK);

    // A summon whose clip never reaches its action frame (a hit cut it short) still gives the
    // attack choice back, after the clip (none here) and the usual two seconds.
    summoner->minions()[0].Get()->SetActive(false);
    Step();
    ASSERT_FALSE(shaman->attackCheckAllowed());  // summoning again
    EXPECT_EQ(shaman->enemyState, ENEMYSTATE::ATTACK);
    summoner->minions()[0].Get()->SetActive(true);  // the gate shuts behind it
    int frames = 0;
    while (!shaman->attackCheckAllowed() && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 2);
    EXPECT_EQ(summoner->minions().size(), 1u);
}

}  // namespace
}  // namespace parapet
