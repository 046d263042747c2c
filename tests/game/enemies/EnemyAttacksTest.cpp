/*
 * Drives melee, ranged, throwing and summoning attacks by calling their components directly and
 * observing what comes out. Melee results are read from Target, which logs each hit; shots are
 * counted from the audio history and then inspected in the spawn pool; a thrown grenade and
 * summoned minions are inspected as objects. The fixture builds attackers and targets and keeps
 * loaded templates alive. Components get a frame after being configured and before being used, and
 * tests with several cases switch the old objects off so that the next case starts clear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/archer/Projectile.h"
#include "game/audio/SoundManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyCallMinion.h"
#include "game/enemies/EnemyMeleeAttack.h"
#include "game/enemies/EnemyRangeAttack.h"
#include "game/enemies/EnemyThrowAttack.h"
#include "game/enemies/ICanTakeDamage.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Something on the player's side that notes every hit it takes.
class Target final : public Component, public ICanTakeDamage {
public:
    // One entry per hit in order of arrival, so the size is the hit count and the values are the
    // damages.
    std::vector<float> taken;
    GameObject* instigator = nullptr;
    Vector2 hitPoint;
    void TakeDamage(float damage, Vector2, Vector2 point, GameObject* from, BODYPART,
                    const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) override {
        taken.push_back(damage);
        instigator = from;
        hitPoint = point;
    }
};

class EnemyAttacksTest : public test::EngineFixture {
protected:
    // The sound manager gets its first frame here, and the history is wiped afterwards so that a
    // test counts only the sounds it causes.
    EnemyAttacksTest() {
        Create("Sound")->AddComponent<SoundManager>();
        Step();
        audio().ClearHistory();
    }
    static std::shared_ptr<AudioClip> Clip(const char* name) {
        return std::make_shared<AudioClip>(name, 1, std::vector<int16_t>(480, 0));
    }
    // A 1 x 1 box on the player's layer; damageable or a plain obstacle.
    Target* MakeTarget(Vector2 at, bool damageable = true) {
        GameObject* go = Create("target");
        go->layer = LayerMask::NameToLayer("Player");
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider2D>();
        // Gives null for an obstacle, so callers have to check before storing or using the result.
        return damageable ? go->AddComponent<Target>() : nullptr;
    }
    GameObject* Attacker(Vector2 at) {
        GameObject* go = Create("attacker");
        go->layer = LayerMask::NameToLayer("Enemy");
        go->transform().SetPosition(at);
        return go;
    }
    // The returned pointer is borrowed from the tree stored in templates, which keeps the object
    // alive as long as the fixture; it is null if the load produced nothing.
    GameObject* Template(std::string_view objectJson) {
        templates.push_back(SceneLoader::LoadTemplate(objectJson, "template"));
        return templates.back().empty() ? nullptr : templates.back().front().get();
    }
    void Ground(float fromX, float toX, float y) {
        GameObject* go = Create("ground");
        go->layer = LayerMask::NameToLayer("Ground");
        const std::vector<Vector2> points{{fromX, y}, {toX, y}};
        go->AddComponent<EdgeCollider2D>()->SetPoints(points);
    }

    const LayerMask player = LayerMask::GetMask({"Player"});
    std::vector<ObjectTree> templates;
};

// The cap counts damageable targets, while the sound follows each collider handled. With an
// obstacle first and a cap of 1, the obstacle sounds without using up the cap and the target after
// it is still hurt: two sounds, one hit. With two damageable targets the second is not handled at
// all, hence one sound.
TEST_F(EnemyAttacksTest, AMeleeSwingHurtsUpToItsCapAndSoundsForEachColliderHandled) {
    struct Case {
        const char* label;
        std::vector<bool> damageable;  // targets in creation order, all in reach
        int cap;
        std::vector<int> hurt;  // hits taken by each damageable target
        int sounds;
    };
    const Case cases[] = {
        {"two damageable, cap 1", {true, true}, 1, {1, 0}, 1},
        {"an obstacle first", {false, true}, 1, {1}, 2},
        {"three damageable, cap 2", {true, true, true}, 2, {1, 1, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Target*> targets;
        for (size_t i = 0; i < c.damageable.size(); ++i) {
            Target* t = MakeTarget({0.3f + 0.2f * static_cast<float>(i), 0.0f}, c.damageable[i]);
            if (t) targets.push_back(t);
        }
        GameObject* go = Attacker({0, 0});
        auto* melee = go->AddComponent<EnemyMeleeAttack>();
        melee->targetLayer = player;
        melee->maxTargetPerHit = c.cap;
        melee->criticalPercent = 0;
        melee->soundAttacks = {Clip("swing")};
        Step();
        audio().ClearHistory();
        EXPECT_TRUE(melee->CheckPlayer(false));
        melee->Check4Hit();
        ASSERT_EQ(targets.size(), c.hurt.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(static_cast<int>(targets[i]->taken.size()), c.hurt[i]) << i;
            if (!targets[i]->taken.empty()) {
                EXPECT_EQ(targets[i]->instigator, go);
            }
        }
        EXPECT_EQ(audio().Count("swing"), c.sounds);
        // Clear the ground for the next case: the attacker and all it could reach.
        go->SetActive(false);
        std::vector<Collider2D*> left;
        // The targets list leaves out obstacles, as MakeTarget returned null for them, so a query
        // collects whatever is on the player layer instead.
        Physics2D::OverlapCircleAll({0.5f, 0}, 2.0f, player, left);
        for (Collider2D* l : left) l->gameObject().SetActive(false);
    }
}

TEST_F(EnemyAttacksTest, CriticalRollsDoubleTheDamageByTheirPercent) {
    struct Case {
        int percent;
        float low, high;  // every hit of 20 base damage falls in here
    };
    // Base 20 scattered by a tenth gives 18 to 22; doubled, 36 to 44. The ranges do not overlap,
    // so a single critical at 0 percent or a single plain hit at 100 would fall outside.
    const Case cases[] = {{0, 18, 22}, {100, 36, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        Target* target = MakeTarget({0.5f, 0});
        GameObject* go = Attacker({0, 0});
        auto* melee = go->AddComponent<EnemyMeleeAttack>();
        melee->targetLayer = player;
        melee->criticalPercent = c.percent;
        Step();
        // No frame passes between the calls, so every call has to land on its own for the count of
        // 300 to hold.
        for (int i = 0; i < 300; ++i) melee->Check4Hit();
        ASSERT_EQ(target->taken.size(), 300u);
        std::set<float> seen;
        for (float d : target->taken) {
            EXPECT_GE(d, c.low);
            EXPECT_LE(d, c.high);
            EXPECT_EQ(d, std::trunc(d));  // the scatter is whole
            seen.insert(d);
        }
        // Whole values from 18 to 22 allow five results; asking for three shows a real scatter
        // without demanding that each one turns up.
        EXPECT_GE(seen.size(), 3u);
        go->SetActive(false);
        target->gameObject().SetActive(false);
    }
}

TEST_F(EnemyAttacksTest, ABurstFiresAtItsRateAndKeepsAttackingASecondAfterIt) {
    GameObject* bullet =
        Template(R"({"name": "Shot", "components": [{"type": "SimpleProjectile"}]})");
    auto* pool = Create("Pool")->AddComponent<SpawnSystemHelper>();
    pool->objectsToPreload = {bullet};
    pool->objectsToPreloadTimes = {5};
    MakeTarget({2.0f, 0});  // behind a left-facing shooter
    GameObject* go = Attacker({0, 0});
    auto* range = go->AddComponent<EnemyRangeAttack>();
    range->enemyLayer = player;
    range->bullet = bullet;
    range->multiShoot = 3;
    range->multiShootRate = 0.2f;
    range->soundShoot = Clip("shot");
    Step();
    audio().ClearHistory();

    ASSERT_TRUE(range->CheckPlayer(false));  // a target behind is found
    range->Action();
    range->Shoot(false);
    // Frames of 1/60 s after the shooting frame.
    struct Check {
        int frame;
        int shots;
        bool attacking;
    };
    // At 0.2 s, or 12 frames, apart, the shots fall on frames 0, 12 and 24. The attack flag drops
    // around frame 96, which is 24 plus one more interval of 12 plus 60 for the second; 95 and 97
    // leave a frame on either side for rounding.
    const Check checks[] = {{0, 1, true},  {11, 1, true}, {12, 2, true},
                            {24, 3, true}, {95, 3, true}, {97, 3, false}};
    int frame = 0;
    for (const Check& c : checks) {
        // The frame counter runs on from check to check, so the rows must be in ascending order.
        for (; frame < c.frame; ++frame) Step();
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(audio().Count("shot"), c.shots);
        EXPECT_EQ(range->isAttacking, c.attacking);
    }
    // Without aiming it shoots ahead, away from the target behind it, with 0.9 to 1.1 of its
    // damage.
    int shots = 0;
    for (const Ref<GameObject>& copy : pool->instantiatedObjects.at(bullet->GetInstanceID())) {
        const auto* p = copy.Get()->GetComponent<Projectile>();
        // Spare copies in the pool were not fired and do not carry this owner.
        if (p->Owner.Get() != go) continue;
        ++shots;
        EXPECT_EQ(p->Direction, Vector2(-1.0f, 0.0f));
        EXPECT_GE(p->NewDamage, 27.0f);
        EXPECT_LE(p->NewDamage, 33.0f);
    }
    EXPECT_EQ(shots, 3);
}

TEST_F(EnemyAttacksTest, AThrowerFacingLeftAlwaysThrowsAt135Degrees) {
    GameObject* grenade = Template(R"({"name": "Grenade", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.2},
        {"type": "SimpleProjectile"}]})");
    struct Case {
        bool facingRight;
        float angleThrow;
        float expected;
    };
    // Facing left ignores angleThrow altogether: 60 gives 135, not the mirrored 120. Facing right
    // uses the angle as given.
    const Case cases[] = {{false, 60, 135}, {false, 20, 135}, {true, 60, 60}, {true, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.facingRight) + " " + std::to_string(c.angleThrow));
        auto* thrower = Attacker({0, 0})->AddComponent<EnemyThrowAttack>();
        thrower->_Grenade = grenade;
        thrower->angleThrow = c.angleThrow;
        thrower->damage = 45;
        Step();
        GameObject* copy = thrower->Throw(c.facingRight);
        ASSERT_NE(copy, nullptr);
        // Read before any frame runs, so it shows the rotation Throw itself set; the velocity
        // checked further down needs a fixed step first.
        EXPECT_NEAR(copy->transform().eulerAngles().z, c.expected, 1e-3f);
        EXPECT_EQ(copy->GetComponent<Projectile>()->NewDamage, 45.0f);
        Step(3);  // at least one fixed step pushes it off (no gravity bends it here)
        auto* body = copy->GetComponent<Rigidbody2D>();
        const Vector2 v = body->velocity();
        EXPECT_NEAR(std::atan2(v.y, v.x) * Mathf::Rad2Deg, c.expected, 0.5f);
        // It spins the way it flies.
        EXPECT_EQ(body->angularVelocity() > 0.0f, c.facingRight) << body->angularVelocity();
        copy->SetActive(false);
        thrower->gameObject().SetActive(false);
    }
}

TEST_F(EnemyAttacksTest, ASummonOverAGapRetriesWithTheFacingOfTheRetry) {
    GameObject* minion = Template(R"({"name": "Minion"})");
    Ground(-20.0f, -6.0f, -1.0f);  // far behind on the left: a gap right before it
    GameObject* go = Attacker({0, 0});
    auto* summoner = go->AddComponent<EnemyCallMinion>();
    summoner->minion = minion;
    summoner->layerAsGround = LayerMask::GetMask({"Ground"});
    // Equal bounds take the randomness out of the cool-down, so stepping 2 s is enough to end it.
    summoner->delayCallMin = summoner->delayCallMax = 2.0f;
    summoner->numberMinionMax = 1;
    Step();
    EXPECT_FALSE(summoner->CanCallMinion());  // its first cool-down
    StepSeconds(2.0);
    ASSERT_TRUE(summoner->CanCallMinion());

    summoner->CallMinion(false);  // facing left, over the gap
    StepSeconds(0.35);
    EXPECT_TRUE(summoner->minions().empty());
    EXPECT_TRUE(summoner->spawning());
    EXPECT_FALSE(summoner->CanCallMinion());

    // It turns round, and ground lies ahead on the right: the next retry uses that.
    go->transform().SetLocalEulerAngles({0, 180, 0});
    // A yaw of 180 faces right. The ground from 0.5 to 5 spans the whole 1 to 3 range in which the
    // minion may land, so the retry succeeds whatever distance is drawn, although the call itself
    // said left.
    Ground(0.5f, 5.0f, -1.0f);
    StepSeconds(0.1);
    ASSERT_EQ(summoner->minions().size(), 1u);
    EXPECT_FALSE(summoner->spawning());
    const Vector3 p = summoner->minions()[0].Get()->transform().position();
    EXPECT_GE(p.x, 1.0f);
    EXPECT_LE(p.x, 3.0f);
    // The minion appears 0.1 above the ground line at -1.
    EXPECT_NEAR(p.y, -0.9f, 1e-4f);
    EXPECT_EQ(summoner->numberEnemyLive(), 1);

    // The cap counts live minions only.
    StepSeconds(2.5);
    // The 2 s cool-down is over by now, so the refusal comes from the cap of 1.
    EXPECT_FALSE(summoner->CanCallMinion());
    // Switching the minion off is enough to free its place; it need not be destroyed.
    summoner->minions()[0].Get()->SetActive(false);
    EXPECT_TRUE(summoner->CanCallMinion());
}

TEST_F(EnemyAttacksTest, ASummonerThatDiesOverAGapStopsLookingForGround) {
    GameObject* go = Attacker({0, 0});
    auto* body = go->AddComponent<Enemy>();
    auto* summoner = go->AddComponent<EnemyCallMinion>();
    summoner->minion = Template(R"({"name": "Minion"})");
    summoner->layerAsGround = LayerMask::GetMask({"Ground"});
    Step();
    // Called without asking CanCallMinion, as the first cool-down would still refuse.
    summoner->CallMinion(false);  // nothing below: it retries
    StepSeconds(0.25);
    body->Die();
    // Covers both sides of the attacker, so a retry still running would find it; in the test above
    // one came within 0.1 s, and 0.5 s follows here.
    Ground(-5.0f, 5.0f, -1.0f);  // ground now, too late
    StepSeconds(0.5);
    EXPECT_TRUE(summoner->minions().empty());
    EXPECT_FALSE(summoner->spawning());
}

}  // namespace
}  // namespace parapet
