/*
 * Runs Player_Archer in a small battle scene and judges it mostly by the arrows it looses: when
 * they leave, at what angle, at whom and with which effect. The fixture loads the scene, sets the
 * game to Playing and offers builders for archers and undying enemies; NextShot() steps the engine
 * until new arrows appear. ManualShotTest blinds the archer's zone and calls Shoot() itself, which
 * makes the timing exact. Archers are set up before their first Step(), because their start reads
 * the fields. Further tests cover the limit on searches per frame, badges, upgrades, death and
 * object counts over a long battle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/archer/ArrowProjectile.h"
#include "game/archer/CheckTargetHelper.h"
#include "game/archer/Player_Archer.h"
#include "game/battle/GameManager.h"
#include "game/effects/BoostItemUI.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/WeaponEffect.h"
#include "game/progress/UpgradedCharacterParameter.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Something to shoot at that never dies.
class Dummy : public Component, public ICanTakeDamage {
public:
    // Keeps the amount and nothing else, so an enemy survives any number of hits and the size of
    // `taken` is the number of hits.
    void TakeDamage(float damage, Vector2, Vector2, GameObject*, BODYPART,
                    const std::shared_ptr<WeaponEffect>&, WEAPON_EFFECT) override {
        taken.push_back(damage);
    }
    std::vector<float> taken;
};

// The manager's masks have to name the same layers the builders below put on their objects. The
// pool starts out holding four hit sparks.
constexpr const char* kBattle = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager",
    "layerGround": ["Ground"], "layerEnemy": ["Enemy"], "layerPlayer": ["Player"]}]},
  {"name": "Sound", "components": [{"type": "SoundManager"}]},
  {"name": "Pool", "components": [{"type": "SpawnSystemHelper",
    "objectsToPreload": [{"prefab": "fx/HitSpark"}], "objectsToPreloadTimes": [4]}]}
]})";

class Player_ArcherTest : public test::EngineFixture {
protected:
    Player_ArcherTest() {
        // An EXPECT because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(LoadScene(kBattle));
        // Points into the loaded template; archers use it as the pattern for their arrows, and it
        // is never fired itself.
        shape = Resources::LoadTemplate("arrows/Arrow")->GetComponent<ArrowProjectile>();
        // The scene's components start in this step, so the state set next is not overwritten by
        // their start.
        Step();
        GameManager::Instance->State = GameState::Playing;
    }

    // An archer standing at `at`, its shooting zone a circle that sees `zoneLayer` around it.
    Player_Archer* Archer(Vector2 at, bool facingRight = true, const char* zoneLayer = "Enemy") {
        GameObject* go = Create("Archer");
        go->layer = LayerMask::NameToLayer("Player");
        go->transform().SetPosition({at.x, at.y, 0});
        // The rig looks left when unturned; half a turn about y makes it face right.
        if (facingRight) go->transform().SetEulerAngles({0, 180, 0});
        auto* zone = go->AddComponent<CheckTargetHelper>();
        zone->checkTargetType = CheckTargetHelper::CheckTargetType::Circle;
        zone->radius = 30.0f;
        // A null layer leaves the mask empty: the zone then sees nothing and the archer never
        // begins a shot by itself.
        zone->targetLayer = zoneLayer ? LayerMask::GetMask({zoneLayer}) : LayerMask();
        auto* archer = go->AddComponent<Player_Archer>();
        archer->startBehavior = STARTBEHAVIOR::NONE;
        archer->checkTargetHelper = zone;
        archer->arrow = shape;
        // No critical hits unless a test asks for them, which keeps chance out of the other tests.
        archer->criticalRate = 0.0f;
        return archer;
    }
    Dummy* Enemy(Vector2 at, Vector2 size = {0.4f, 0.8f}) {
        GameObject* go = Create("Enemy");
        go->layer = LayerMask::NameToLayer("Enemy");
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go->AddComponent<Dummy>();
    }
    // Arrows still on their way: those that have hit something are left out even while their
    // object is active.
    std::vector<ArrowProjectile*> Flying() {
        std::vector<ArrowProjectile*> all;
        scene().FindObjectsOfType(all);
        std::vector<ArrowProjectile*> out;
        for (ArrowProjectile* a : all)
            if (!a->isHit) out.push_back(a);
        return out;
    }
    // Degrees from the positive x axis. Gravity bends the path from the first moment, so this
    // gives the launch angle only when read as the arrow appears.
    static float AngleOf(const ArrowProjectile* a) {
        const Vector2 v = a->rig->velocity();
        return std::atan2(v.y, v.x) * 57.29578f;
    }
    // Steps until arrows leave a bow (or `frames` pass); the new arrows.
    std::vector<ArrowProjectile*> NextShot(int frames = 600) {
        std::vector<ArrowProjectile*> known;
        // Includes inactive arrows waiting in a pool, so that they are not taken for new ones when
        // nothing has been shot.
        scene().FindObjectsOfType(known, true);
        for (int i = 0; i < frames; ++i) {
            Step();
            std::vector<ArrowProjectile*> now;
            scene().FindObjectsOfType(now);
            std::vector<ArrowProjectile*> fresh;
            // A new object is fresh by being unknown. A pooled arrow is an old object used again,
            // so it is recognised by its life counter, which is back at the full timeToLive. An
            // empty result means that no arrow left within the given frames.
            for (ArrowProjectile* a : now)
                if (std::find(known.begin(), known.end(), a) == known.end() ||
                    a->timeToLiveCounter > a->timeToLive - 0.001f)
                    fresh.push_back(a);
            if (!fresh.empty()) return fresh;
        }
        return {};
    }

    const ArrowProjectile* shape = nullptr;
};

// The closest approach of an arc, sampled the archer's way: for checking its choice from outside.
float Closest(const Player_Archer& a, Vector2 F, Vector2 A, float angle) {
    const float g = Physics2D::gravity.y * a.gravityScale;
    const float h = Time::fixedDeltaTime();
    const Vector2 v = Player_Archer::AngleToVector2(angle) * a.force;
    float best = 1e30f;
    float prevY = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        // Samples are a fraction of a physics step apart: with stepCheck 0.1 there are ten of them
        // in each fixed step.
        const float t = h * a.stepCheck * static_cast<float>(i);
        const float x = F.x + v.x * t;
        const float y = F.y + v.y * t + 0.5f * g * t * t;
        best = std::min(best, std::hypot(x - A.x, y - A.y));
        // Ends once the arc is falling and already below the aim point; that last sample has been
        // counted. The first sample has no predecessor, hence the test on i. The cap of the loop
        // covers an arc that never comes down.
        if (i > 0 && y < prevY && y < A.y) break;
        prevY = y;
    }
    return best;
}

TEST_F(Player_ArcherTest, TheSearchKeepsTheAngleOneStepPastTheBestArc) {
    struct Case {
        const char* what;
        Vector2 aim;
    };
    const Case cases[] = {
        {"level, to the right", {10, 0}},
        {"level, to the left", {-10, 0}},
        {"above", {6, 3}},
        {"far below", {12, -4}},
    };
    Player_Archer* archer = Archer({0, 0});
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        archer->isTargetRight = c.aim.x > 0;
        // Angles run counter-clockwise, so raising a shot to the right adds degrees, while raising
        // one to the left, which starts near 180, takes them away.
        const float up = archer->isTargetRight ? 1.0f : -1.0f;  // raising the shot
        const float straight = Player_Archer::Vector2ToAngle(c.aim);
        const float kept = archer->SearchLaunchAngle({0, 0}, c.aim);
        // The search stops at the first angle that is no better and returns that one, so the best
        // arc lies one step back towards the straight line.
        const float best = kept - up * archer->stepAngle;
        // Raised from the straight line by whole steps, at least one.
        const float steps = (kept - straight) * up / archer->stepAngle;
        // Even when the straight line is the best arc, the search has to try one step above it to
        // find out, so the result is never the straight angle itself.
        EXPECT_GE(steps, 1.0f - 1e-3f);
        EXPECT_NEAR(steps, std::round(steps), 1e-3f);
        // The kept angle is the first that did not improve on the one before.
        EXPECT_GE(Closest(*archer, {}, c.aim, kept), Closest(*archer, {}, c.aim, best));
        // With two or more steps the best angle has a lower neighbour that was tried and must have
        // been worse. With exactly one step the best is the straight line and there is nothing
        // below it to compare.
        if (steps > 1.5f) {
            EXPECT_LT(Closest(*archer, {}, c.aim, best),
                      Closest(*archer, {}, c.aim, best - up * archer->stepAngle));
        }
        // And the best arc does pass by the aim point.
        EXPECT_LT(Closest(*archer, {}, c.aim, best), 0.1f);
    }
}

TEST_F(Player_ArcherTest, ArrowsThatDoNotFallFlyStraightAndTheSearchSaysSoOnce) {
    struct Case {
        const char* what;
        float gravityY;
        float gravityScale;
        float stepCheck;
    };
    // Each row takes away one thing the search relies on: downward gravity in three of them, and
    // time passing between samples in the last.
    const Case cases[] = {
        {"no gravity scale", -9.81f, 0.0f, 0.1f},
        {"gravity upward", 9.81f, 3.5f, 0.1f},
        {"no world gravity", 0.0f, 3.5f, 0.1f},
        {"no sampling step", -9.81f, 3.5f, 0.0f},
    };
    // Gravity is shared by the whole process, so it is put back after each row; otherwise later
    // tests would run with arrows that do not fall.
    const Vector2 saved = Physics2D::gravity;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player_Archer* archer = Archer({0, 0});
        archer->gravityScale = c.gravityScale;
        archer->stepCheck = c.stepCheck;
        Physics2D::gravity = {0, c.gravityY};
        archer->isTargetRight = true;
        const int warnings = log.Count("arrows do not fall");
        // The aim (5, 5) lies at 45 degrees, and the straight angle is returned unraised. Three
        // calls must add one warning, and since each row makes a new archer and expects one more,
        // the limit holds per archer.
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(archer->SearchLaunchAngle({0, 0}, {5, 5}), 45.0f);
        EXPECT_EQ(log.Count("arrows do not fall"), warnings + 1);
        Physics2D::gravity = saved;
    }
}

// An aimed arrow meets its target through the real physics.
TEST_F(Player_ArcherTest, AnAimedArrowHitsTheEnemy) {
    Player_Archer* archer = Archer({0, 1});
    Dummy* enemy = Enemy({9, -1.5f});
    // Long enough for the archer to notice the enemy, draw and loose, and for the arrow to cross
    // nine units and drop two and a half.
    StepSeconds(3.0);
    EXPECT_FALSE(enemy->taken.empty());
    EXPECT_EQ(log.ErrorCount(), 0);
    (void)archer;
}

TEST_F(Player_ArcherTest, TheTargetIsTheNearestItMayShootAndTheAimIsWhatStandsInTheWay) {
    struct Case {
        const char* what;
        bool facingRight;
        bool onlyInFront;
        std::vector<Vector2> enemies;
        int target;       // index into enemies, -1: no shot at all
        Vector2 aim;      // autoShootPoint
        float arrowSide;  // sign of the arrow's horizontal speed
    };
    // In the first row (5, 3) wins over (8, 0) because 5 is the smaller horizontal distance. In
    // the second both are 6 away and the one created first is kept. The third and fourth differ in
    // onlyInFront alone: the enemy two units behind is passed over in one and shot at in the
    // other. In the last, the only enemy is behind an archer facing left, so no arrow may leave.
    const Case cases[] = {
        {"nearest horizontally", true, true, {{8, 0}, {5, 3}, {12, 0}}, 1, {5, 3}, 1},
        {"equal distances: the first found", true, true, {{6, 2}, {6, -2}}, 0, {6, 2}, 1},
        {"one behind, shooting ahead only", true, true, {{-2, 0}, {6, 0}}, 1, {6, 0}, 1},
        {"one behind, shooting anywhere", true, false, {{-2, 0}, {6, 0}}, 0, {-2, 0}, -1},
        {"facing left, only one to the right", false, true, {{6, 0}}, -1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player_Archer* archer = Archer({0, 0}, c.facingRight);
        archer->onlyShootTargetInFront = c.onlyInFront;
        std::vector<Dummy*> enemies;
        for (Vector2 at : c.enemies) enemies.push_back(Enemy(at));
        const std::vector<ArrowProjectile*> shot = NextShot(120);
        if (c.target < 0) {
            EXPECT_TRUE(shot.empty());
        } else {
            // Stops the test here if the count is wrong, because shot[0] is read below.
            ASSERT_EQ(shot.size(), 1u);
            EXPECT_EQ(archer->target.Get(), &enemies[static_cast<size_t>(c.target)]->transform());
            EXPECT_EQ(archer->autoShootPoint, c.aim);
            EXPECT_EQ(shot[0]->rig->velocity().x > 0 ? 1.0f : -1.0f, c.arrowSide);
        }
        // The archer, its enemies and its arrows have to be gone before the next row, or they
        // would be chosen or counted there. Destroyed objects leave during the step that follows.
        Object::Destroy(&archer->gameObject());
        for (Dummy* e : enemies) Object::Destroy(&e->gameObject());
        for (ArrowProjectile* a : shot) a->gameObject().SetActive(false);
        Step();
    }
}

TEST_F(Player_ArcherTest, AnEnemyOnTheLineIsAimedAtWhileTheTargetStays) {
    Player_Archer* archer = Archer({0, 0});
    Dummy* chosen = Enemy({5, 0});
    // Wider than the chosen one and nearer along the line, though its middle is farther.
    Dummy* blocker = Enemy({6, 0}, {3.0f, 2.0f});
    ASSERT_EQ(NextShot(120).size(), 1u);
    EXPECT_EQ(archer->target.Get(), &chosen->transform());
    // The blocker spans x from 4.5 to 7.5 and the chosen enemy begins at 4.8, so the line from the
    // archer meets the blocker first. The aim moves to the blocker's middle, while the target
    // stays the enemy whose middle is nearest.
    EXPECT_EQ(archer->autoShootPoint, (Vector2{6, 0}));
    (void)blocker;
}

// Shots driven by hand: the archer's zone sees nothing, so its own loop never shoots.
class ManualShotTest : public Player_ArcherTest {
protected:
    // The step at the end lets the archer start, so the tests can call Shoot() straight away.
    ManualShotTest() {
        archer = Archer({0, 0}, true, nullptr);
        enemy = Enemy({8, 0});
        Step();
    }
    // The archer's own loop would normally choose target and aim point; with its zone blind both
    // have to be set before Shoot(). The arrow leaves on the second step, so three frames leave
    // one to spare. The archer must be available, or the result is empty.
    std::vector<ArrowProjectile*> ShootNow() {
        archer->target = &enemy->transform();
        archer->autoShootPoint = {8, 0};
        archer->Shoot();
        return NextShot(3);
    }
    Player_Archer* archer = nullptr;
    Dummy* enemy = nullptr;
};

TEST_F(ManualShotTest, AShotLeavesTwoFramesAfterShootAndReloadingTakesTheRatePlusAFifth) {
    archer->shootRate = 1.0f;
    archer->target = &enemy->transform();
    archer->autoShootPoint = {8, 0};
    archer->Shoot();
    Step();
    // The first step looses nothing; the arrow appears in the second.
    EXPECT_TRUE(Flying().empty());
    Step();
    ASSERT_EQ(Flying().size(), 1u);
    const float fired = Time::time();
    EXPECT_FALSE(archer->isAvailable);
    EXPECT_TRUE(archer->isLoading);
    // Refused while reloading.
    archer->Shoot();
    // Three steps would be enough for another arrow to appear if the call had been accepted.
    Step(3);
    EXPECT_EQ(Flying().size(), 1u);
    while (!archer->isAvailable) Step();
    // With a rate of 1 the wait comes to 1.2 seconds. The lower bound allows for float rounding,
    // the upper one for two frames, as the end of the wait is noticed only between steps.
    EXPECT_GE(Time::time() - fired, 1.2f - 1e-4f);
    EXPECT_LE(Time::time() - fired, 1.2f + 2.0f / 60.0f);
    EXPECT_FALSE(archer->isLoading);
    EXPECT_EQ(ShootNow().size(), 1u);
}

TEST_F(ManualShotTest, DoubleArrowsSpreadThreeDegreesAndShareOneCriticalRoll) {
    archer->criticalRate = 0.5f;
    // The search raises the angle towards the side given by this flag, so it has to be set before
    // the call below.
    archer->isTargetRight = true;
    // Asks the archer for the angle it will use itself, offset included, so the test measures the
    // spread around it and not the quality of the aim.
    const float angle = archer->SearchLaunchAngle({0, 0}, Vector2{8, 0} + archer->aimOffset);
    struct Case {
        const char* what;
        NumberArrow own;
        NumberArrow boost;
        WEAPON_EFFECT boostEffect;
    };
    // Two arrows may come from the archer's own setting or from a boost on a single archer; both
    // rows expect the same pair. The effect comes from the boost, so in the first row the arrows
    // carry none.
    const Case cases[] = {
        {"a double archer", NumberArrow::Double, NumberArrow::Single, WEAPON_EFFECT::NONE},
        {"a double-arrow boost, with poison", NumberArrow::Single, NumberArrow::Double,
         WEAPON_EFFECT::POISON},
    };
    BoostItemUI* boost = Create("Boosts")->AddComponent<BoostItemUI>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        archer->numberArrow = c.own;
        boost->currentNumberOfArrows = c.boost;
        boost->currentEffect = c.boostEffect;
        int criticals = 0;
        for (int shot = 0; shot < 12; ++shot) {
            while (!archer->isAvailable) Step();
            const std::vector<ArrowProjectile*> pair = ShootNow();
            ASSERT_EQ(pair.size(), 2u);
            // The pair is three degrees apart, centred on the searched angle. NextShot() does not
            // promise which of the two comes first, hence the larger and the smaller are compared.
            EXPECT_NEAR(std::max(AngleOf(pair[0]), AngleOf(pair[1])), angle + 1.5f, 1e-3f);
            EXPECT_NEAR(std::min(AngleOf(pair[0]), AngleOf(pair[1])), angle - 1.5f, 1e-3f);
            EXPECT_EQ(pair[0]->criticalDamage, pair[1]->criticalDamage);
            EXPECT_EQ(pair[0]->forceEffect, c.boostEffect);
            criticals += pair[0]->criticalDamage ? 1 : 0;
        }
        // The roll does vary from shot to shot.
        EXPECT_GT(criticals, 0);
        EXPECT_LT(criticals, 12);
    }
}

// Archers that all find their targets in one frame do not all search in it.
TEST_F(Player_ArcherTest, SearchesBeyondTheFramesShareWaitForTheNextFrame) {
    Dummy* enemy = Enemy({8, 0});
    std::vector<Player_Archer*> archers;
    // The zones are blind, so the six shots begin exactly when the loop below asks for them, all
    // in the same frame.
    for (int i = 0; i < 6; ++i) archers.push_back(Archer({-0.5f * i, 0}, true, nullptr));
    Step();
    for (Player_Archer* a : archers) {
        a->target = &enemy->transform();
        a->autoShootPoint = {8, 0};
        a->Shoot();
    }
    std::vector<size_t> leaving;
    for (int f = 0; f < 4; ++f) {
        const size_t before = Flying().size();
        Step();
        // Counts the arrows this step added. The enemy is far enough away that none hits within
        // four frames; a hit would take an arrow out of Flying() and spoil the difference.
        leaving.push_back(Flying().size() - before);
        EXPECT_LE(Player_Archer::SearchesThisFrame(), Player_Archer::maxAimsPerFrame);
    }
    // Four in the usual two frames, the other two a frame later.
    EXPECT_EQ(leaving, (std::vector<size_t>{0, 4, 2, 0}));
}

TEST_F(Player_ArcherTest, ChoicesBeyondTheFramesShareWaitForTheNextFrame) {
    Enemy({8, 0});
    // These archers see the enemy themselves, so the choice of a target is shared out over frames
    // here, not just the search for an angle.
    for (int i = 0; i < 6; ++i) Archer({-0.5f * i, 0});
    std::vector<size_t> leaving;
    int mostChoices = 0;
    for (int f = 0; f < 8; ++f) {
        const size_t before = Flying().size();
        Step();
        leaving.push_back(Flying().size() - before);
        mostChoices = std::max(mostChoices, Player_Archer::ChoicesThisFrame());
    }
    // Equality shows both that the limit was reached and that no frame went beyond it.
    EXPECT_EQ(mostChoices, Player_Archer::maxAimsPerFrame);
    // All six see the enemy at once; four aim and loose together, the other two a frame later.
    std::erase(leaving, 0u);
    // Frames without arrows were dropped, so this fixes the size and order of the two groups but
    // not the frame in which the first one leaves.
    EXPECT_EQ(leaving, (std::vector<size_t>{4, 2}));
}

// A rig drawn facing left points its bow along local -x; the shoulder turns it along the launch.
TEST_F(Player_ArcherTest, TheShoulderTurnsTheBowAlongTheLaunch) {
    // Both sides are needed: facing right the archer is turned half round, so the same local turn
    // of the shoulder moves the bow differently in the world.
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "facing right" : "facing left");
        Player_Archer* archer = Archer({0, 0}, right, nullptr);
        GameObject* shoulder = Create("Aim");
        shoulder->transform().SetParent(&archer->transform(), false);
        archer->aimPivot = &shoulder->transform();
        Dummy* enemy = Enemy({right ? 9.0f : -9.0f, -2});
        Step();
        archer->target = &enemy->transform();
        archer->autoShootPoint = {right ? 9.0f : -9.0f, -2};
        archer->Shoot();
        const std::vector<ArrowProjectile*> shot = NextShot(3);
        ASSERT_EQ(shot.size(), 1u);
        // The bow's direction in the world, with the turns of both the archer and the shoulder
        // applied. It has to equal the unit vector of the arrow's launch angle, for example (1, 0)
        // for a launch at 0 degrees.
        const Vector3 bow = shoulder->transform().TransformDirection({-1, 0, 0});
        const float launch = AngleOf(shot[0]);
        EXPECT_NEAR(bow.x, std::cos(launch * Mathf::Deg2Rad), 1e-4f);
        EXPECT_NEAR(bow.y, std::sin(launch * Mathf::Deg2Rad), 1e-4f);
        Object::Destroy(&archer->gameObject());
        Object::Destroy(&enemy->gameObject());
        Step();
    }
}

TEST_F(Player_ArcherTest, BadgesShowTheEffectTheArrowsCarry) {
    struct Case {
        const char* what;
        WEAPON_EFFECT own;
        int record;  // -1: no upgrade record, else its WEAPON_EFFECT
        NumberArrow arrows;
        bool ice, poison, two;
    };
    // The record's effect replaces the archer's own, even when the record has none: the last row
    // loses its freeze and shows no ice. The badge for two arrows depends on numberArrow and not
    // on the effect.
    const Case cases[] = {
        {"own freeze, no record", WEAPON_EFFECT::FREEZE, -1, NumberArrow::Single, true, false,
         false},
        {"plain, a poison record", WEAPON_EFFECT::NONE, 1, NumberArrow::Single, false, true, false},
        {"freeze replaced by a plain record", WEAPON_EFFECT::FREEZE, 0, NumberArrow::Double, false,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player_Archer* archer = Archer({0, 0});
        archer->weaponEffect->effectType = c.own;
        archer->numberArrow = c.arrows;
        GameObject* badges[3];
        // New objects are active, so the archer has to hide the badges that do not apply as well
        // as leave the others showing.
        for (GameObject*& b : badges) b = Create("Badge");
        archer->iconIce = badges[0];
        archer->iconPoison = badges[1];
        archer->iconDoubleArrow = badges[2];
        if (c.record >= 0) {
            auto* record = Create("Type")->AddComponent<UpgradedCharacterParameter>();
            record->weaponEffect->effectType = static_cast<WEAPON_EFFECT>(c.record);
            archer->upgradedCharacterID = record;
        }
        // The badges are settled at the archer's start, which is why the effect, the arrows and
        // the record are set before this step.
        Step();
        EXPECT_EQ(badges[0]->activeSelf(), c.ice);
        EXPECT_EQ(badges[1]->activeSelf(), c.poison);
        EXPECT_EQ(badges[2]->activeSelf(), c.two);
        Object::Destroy(&archer->gameObject());
        Step();
    }
}

TEST_F(Player_ArcherTest, TheUpgradeRecordSetsDamageAndCriticalChance) {
    auto* record = Create("Type")->AddComponent<UpgradedCharacterParameter>();
    record->ID = "archerA";
    record->weaponEffect->normalDamageMin = 20;
    record->weaponEffect->normalDamageMax = 25;
    record->UpgradeSteps.resize(2);
    // Saved values sit under the record's ID followed by a fixed name. They are written before the
    // archer starts, because that is when it reads them.
    PlayerPrefs::SetInt("archerAUpgradeRangeDamage", 7);
    PlayerPrefs::SetFloat("archerAUpgradeCriticalDamage", 35.0f);
    // A damaged step count changes nothing the archer reads.
    PlayerPrefs::SetInt("archerAupgradeHealthCurrent", -4);
    Player_Archer* archer = Archer({0, 0});
    archer->upgradedCharacterID = record;
    Step();
    // The archer holds the record's own effect object and not a copy, so a change to one shows in
    // the other.
    EXPECT_EQ(archer->weaponEffect, record->weaponEffect);
    // The saved bonus of 7 is added to both ends of the range: 20 + 7 = 27 and 25 + 7 = 32.
    EXPECT_EQ(archer->damageMin, 27);
    EXPECT_EQ(archer->damageMax, 32);
    // The saved chance is a percentage and the rate a fraction, so 35 becomes 0.35 and replaces
    // the 0 set by the builder.
    EXPECT_FLOAT_EQ(archer->criticalRate, 0.35f);
    // The saved step count of -4 is read as 0 and so remains a valid place to start on the ladder.
    EXPECT_EQ(record->CurrentUpgrade(), 0);
}

TEST_F(Player_ArcherTest, ADeadArcherLeavesOnceAsItsDeathSays) {
    struct Case {
        const char* what;
        DIEBEHAVIOR behavior;
        float gone;  // seconds after death (no animator: the death clip lasts 0)
    };
    const Case cases[] = {
        {"a normal death", DIEBEHAVIOR::NORMAL, 2.0f},
        {"destroyed", DIEBEHAVIOR::DESTROY, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player_Archer* archer = Archer({0, 0}, true, nullptr);
        archer->dieBehavior = c.behavior;
        // A single silent clip, there so that the number of times it is played can be counted by
        // name.
        archer->soundDie = {
            std::make_shared<AudioClip>("archer_die", 1, std::vector<int16_t>(480, 0))};
        auto* box = archer->gameObject().AddComponent<BoxCollider2D>();
        Step();
        archer->Die();
        // Taken after the first death, so the comparison below shows that the second call leaves
        // the list of listeners as it was.
        const size_t listeners = GameManager::Instance->listeners.size();
        archer->Die();  // the second does nothing
        EXPECT_EQ(audio().Count("archer_die"), 1);
        // The history outlasts the row; without this the next one would count this row's sound
        // too.
        audio().ClearHistory();
        EXPECT_TRUE(archer->isDead);
        EXPECT_FALSE(box->enabled());
        EXPECT_EQ(GameManager::Instance->listeners.size(), listeners);
        // Looks 0.05 seconds before and after the due time: still there at 1.95, gone at 2.05. A
        // row with 0 takes no step, so its archer has to be inactive as soon as Die() returns.
        if (c.gone > 0.0f) {
            StepSeconds(c.gone - 0.05);
            EXPECT_TRUE(archer->gameObject().activeSelf());
            StepSeconds(0.1);
        }
        EXPECT_FALSE(archer->gameObject().activeSelf());
        // A dead archer takes no more hits.
        archer->TakeDamage(10, {}, {}, nullptr, BODYPART::NONE, nullptr, WEAPON_EFFECT::NONE);
        // Die() itself leaves the health untouched, so a full value here means that the hit of 10
        // was ignored.
        EXPECT_EQ(archer->currentHealth, archer->health);
        Object::Destroy(&archer->gameObject());
        Step();
    }
}

// A long battle: arrows are made and ended all along, and nothing piles up.
TEST_F(Player_ArcherTest, ALongBattleKeepsTheObjectAndListenerCountsFlat) {
    // The unpooled round comes first, because a pool filled for this arrow would still be there
    // for the round after it.
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "pooled arrows" : "arrows made per shot");
        if (pooled) SpawnSystemHelper::PreloadObject(&shape->gameObject(), 12);
        Player_Archer* archer = Archer({0, 1});
        archer->shootRate = 0.3f;
        Dummy* enemy = Enemy({7, -1});
        // Catches arrows that miss. Its top is at y = -2, below the enemy, whose box ends at -1.4.
        Create("Ground")->AddComponent<BoxCollider2D>()->SetSize({60, 1});
        scene().Find("Ground")->layer = LayerMask::NameToLayer("Ground");
        scene().Find("Ground")->transform().SetPosition({0, -2.5f, 0});
        // Lets the numbers settle before they are taken as the baseline: arrows are in flight and
        // earlier ones have already ended.
        StepSeconds(10.0);
        const size_t objects = scene().ObjectCount();
        const size_t listeners = GameManager::Instance->listeners.size();
        const size_t hits = enemy->taken.size();
        StepSeconds(30.0);
        EXPECT_GT(enemy->taken.size(), hits + 30);  // it kept shooting and hitting
        // The leeway of four covers the few arrows that may be in the air at one moment and not at
        // the other. A leak of one object per shot would exceed it many times over in thirty
        // seconds.
        EXPECT_LE(scene().ObjectCount(), objects + 4);
        EXPECT_LE(GameManager::Instance->listeners.size(), listeners + 4);
        Object::Destroy(&archer->gameObject());
        Object::Destroy(&enemy->gameObject());
        Object::Destroy(scene().Find("Ground"));
        // Gives arrows still in flight time to end, so they do not count in the next round.
        StepSeconds(4.0);
    }
}

}  // namespace
}  // namespace parapet
