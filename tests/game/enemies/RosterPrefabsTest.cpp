/*
 * Checks every enemy prefab in one roster table in three ways: how its loaded template is put
 * together, whether an instance can cross the shipped battle and damage the wall, and whether its
 * animator shows the right state through effects, a hit and death. Each test loops over the whole
 * table, and the expected values in a row choose the branches taken. The two battle tests reload
 * the scene for each kind and remove the level's spawner before stepping, so that kinds do not
 * affect one another. The log is cleared for each kind, which ties a reported error to the prefab
 * named in the trace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectCloner.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/enemies/EnemyCallMinion.h"
#include "game/enemies/EnemyMeleeAttack.h"
#include "game/enemies/EnemyRangeAttack.h"
#include "game/enemies/EnemyThrowAttack.h"
#include "game/enemies/SmartEnemyGrounded.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped enemy roster, as the levels name it, and what each kind is meant to be.
struct Kind {
    const char* prefab;
    ATTACKTYPE attack;
    STARTBEHAVIOR start;
    // Also decides how the last test expects the body to vanish: at once for BLOWUP, after the
    // death clip otherwise.
    DIEBEHAVIOR death;
    HITBEHAVIOR onHit;
    // Independent of the attack type: the shaman has a RANGE attack and summons as well.
    bool summons;
};

// Rows are filled by position, so their order must follow the fields of Kind. A new row is picked
// up by all three tests.
const Kind kRoster[] = {
    {"enemies/EnemyGrunt", ATTACKTYPE::MELEE, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::CANKNOCKBACK, false},
    {"enemies/EnemyRunner", ATTACKTYPE::MELEE, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::CANKNOCKBACK, false},
    {"enemies/EnemyShieldBrute", ATTACKTYPE::MELEE, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::NONE, false},
    {"enemies/EnemySpearThrower", ATTACKTYPE::RANGE, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::CANKNOCKBACK, false},
    {"enemies/EnemyBomber", ATTACKTYPE::THROW, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::BLOWUP,
     HITBEHAVIOR::NONE, false},
    {"enemies/EnemyBurrower", ATTACKTYPE::MELEE, STARTBEHAVIOR::BURROWUP, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::CANKNOCKBACK, false},
    {"enemies/EnemyParatrooper", ATTACKTYPE::MELEE, STARTBEHAVIOR::PARACHUTE, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::CANKNOCKBACK, false},
    {"enemies/EnemyShaman", ATTACKTYPE::RANGE, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::NONE, true},
    {"enemies/EnemyBoss", ATTACKTYPE::MELEE, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::NONE, false},
    {"enemies/EnemyBossDesert", ATTACKTYPE::MELEE, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::NONE, false},
    {"enemies/EnemyBossNight", ATTACKTYPE::MELEE, STARTBEHAVIOR::WALK_LEFT, DIEBEHAVIOR::NORMAL,
     HITBEHAVIOR::NONE, false},
};

// What the enemy components write into every animator.
const char* const kParameters[] = {
    "speed", "isRunning", "isStunning", "isDead", "isFreezing", "isLighting", "isPoisoning",
    "hit",   "stun",      "shoot",      "melee",  "throw",      "callMinion", "spawn"};

// Matches the clip's own name, not the state's, and skips states without a clip. The first match
// wins. The returned pointer is borrowed from the controller, and null means that no state plays
// such a clip.
const AnimationClip* ClipNamed(const AnimatorController& c, std::string_view name) {
    for (const AnimatorState& s : c.states)
        if (s.clip && s.clip->clipName() == name) return s.clip.get();
    return nullptr;
}

// A null clip gives an empty set, so callers can pass a failed lookup straight in. Being a set, it
// drops repeats: a clip that fires AnimShoot twice still compares equal to {"AnimShoot"}.
std::set<std::string> EventsOf(const AnimationClip* clip) {
    std::set<std::string> out;
    if (clip)
        for (const AnimationEvent& e : clip->events) out.insert(e.function);
    return out;
}

class RosterPrefabsTest : public test::EngineFixture {
protected:
    // Text for failure messages; gtest evaluates the streamed part only when the check fails.
    // Empty if no error was logged.
    std::string FirstError() const {
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error) return line.text;
        return "";
    }
};

TEST_F(RosterPrefabsTest, EveryKindCarriesWhatItsComponentsAskOfIt) {
    for (const Kind& kind : kRoster) {
        SCOPED_TRACE(kind.prefab);
        log.Clear();
        GameObject* t = engine().assets().LoadTemplate(kind.prefab);
        // An ASSERT ends the whole test, so the kinds after this one go unchecked; an EXPECT
        // records the failure and carries on.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(log.ErrorCount(), 0) << FirstError();

        auto* enemy = t->GetComponent<SmartEnemyGrounded>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->attackType, kind.attack);
        EXPECT_EQ(enemy->startBehavior, kind.start);
        EXPECT_EQ(enemy->dieBehavior, kind.death);
        EXPECT_EQ(enemy->hitBehavior, kind.onHit);
        EXPECT_EQ(t->GetComponent<EnemyCallMinion>() != nullptr, kind.summons);
        // Events the attack clip has to fire for this kind's attack component, compared with the
        // clip further down.
        std::set<std::string> needed;
        switch (kind.attack) {
            case ATTACKTYPE::MELEE:
                EXPECT_NE(t->GetComponent<EnemyMeleeAttack>(), nullptr);
                needed = {"AnimMeleeAttackStart", "AnimMeleeAttackEnd"};
                break;
            case ATTACKTYPE::RANGE:
                EXPECT_NE(t->GetComponent<EnemyRangeAttack>(), nullptr);
                needed = {"AnimShoot"};
                break;
            // Takes THROW, and would also take any attack type added to the table without a case
            // of its own.
            default:
                EXPECT_NE(t->GetComponent<EnemyThrowAttack>(), nullptr);
                needed = {"AnimThrow"};
                break;
        }

        auto* animator = t->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->controller);
        const AnimatorController& c = *animator->controller;
        // Index 0 is a valid find, hence the comparison with >= 0.
        for (const char* p : kParameters) EXPECT_GE(c.FindParameter(p), 0) << p;
        const AnimationClip* die = ClipNamed(c, "Die");
        ASSERT_NE(die, nullptr);  // the body is switched off this long after its death
        EXPECT_GT(die->length, 0.5f);
        EXPECT_FALSE(die->loop);
        for (const char* look :
             {"Idle", "Walk", "Hit", "Freeze", "Lightning", "PoisonWalk", "PoisonIdle", "Stun"})
            EXPECT_NE(ClipNamed(c, look), nullptr) << look;
        // Exact equality, so an extra event fails just as a missing one does. A missing Attack
        // clip yields an empty set and fails too.
        EXPECT_EQ(EventsOf(ClipNamed(c, "Attack")), needed);
        if (kind.summons) {
            EXPECT_EQ(EventsOf(ClipNamed(c, "Summon")), std::set<std::string>{"AnimCallMinion"});
        }
        if (kind.start == STARTBEHAVIOR::BURROWUP) {
            const AnimationClip* rise = ClipNamed(c, "Spawn");
            ASSERT_NE(rise, nullptr);
            EXPECT_NEAR(rise->length, enemy->spawnDelay,
                        1e-4f);  // the rise ends as the walk begins
        }
        if (kind.start == STARTBEHAVIOR::PARACHUTE) {
            EXPECT_NE(ClipNamed(c, "Parachute"), nullptr);
            EXPECT_EQ(enemy->enemyState, ENEMYSTATE::WALK);  // nothing else would start it walking
        }
        // Every event of every clip reaches an operation on the enemy's own object.
        for (const AnimatorState& s : c.states) {
            for (const std::string& fn : EventsOf(s.clip.get())) {
                bool received = false;
                // One receiver among the object's components is enough. States without a clip
                // contribute no events and pass.
                for (const auto& comp : t->Components()) received |= comp->HasOperation(fn);
                EXPECT_TRUE(received) << s.name << ": " << fn;
            }
        }
    }
}

// Each kind, alone in the shipped battle with no spawner, walks in and hurts the wall.
TEST_F(RosterPrefabsTest, EveryKindReachesTheWallAndHurtsIt) {
    for (const Kind& kind : kRoster) {
        SCOPED_TRACE(kind.prefab);
        ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        log.Clear();
        // Without the level's own waves, a drop in the wall's health can be put down to this one
        // enemy and whatever it summons.
        if (GameObject* spawner = scene().Find("LevelEnemyManager")) Object::Destroy(spawner);
        GameObject* t = engine().assets().LoadTemplate(kind.prefab);
        ASSERT_NE(t, nullptr);
        // Where the battle's first spawn point is: over the hill, 3.8 units above the ground.
        GameObject* enemy = Instantiate(*t, {9.4f, 1.4f, 0.0f}, {0.0f, 0.0f, 0.0f});
        ASSERT_NE(enemy, nullptr);
        TheFortrest* wall = scene().FindObjectOfType<TheFortrest>();
        ASSERT_NE(wall, nullptr);
        // A limit in game time, so an enemy that gets stuck fails the test instead of looping
        // forever.
        const double until = Time::time() + 70.0;
        Step();
        // Read after one step, so whatever the first frame does to the wall's health is already
        // part of the baseline.
        const float full = wall->currentHealth;
        while (Time::time() < until && wall->currentHealth >= full) Step();
        // Tells the loop's two exits apart: on a timeout the health is still at least the baseline
        // and this fails.
        EXPECT_LT(wall->currentHealth, full);
        EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
        if (kind.summons) {
            // The wall may be hurt before the first summon, so the summoner gets 10 more seconds.
            StepSeconds(10.0);
            EXPECT_FALSE(enemy->GetComponent<EnemyCallMinion>()->minions().empty());
        }
        EXPECT_EQ(log.ErrorCount(), 0) << FirstError();
    }
}

// The animator follows the enemy through its looks: each effect's look while it lasts, back to
// walking after it, a flinch on a hit, the death clip, and the body switched off after it.
TEST_F(RosterPrefabsTest, EveryKindShowsItsLooksAndLeavesAfterDying) {
    for (const Kind& kind : kRoster) {
        SCOPED_TRACE(kind.prefab);
        ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        log.Clear();
        if (GameObject* spawner = scene().Find("LevelEnemyManager")) Object::Destroy(spawner);
        GameObject* t = engine().assets().LoadTemplate(kind.prefab);
        ASSERT_NE(t, nullptr);
        GameObject* go = Instantiate(*t, {9.4f, 1.4f, 0.0f}, {0.0f, 0.0f, 0.0f});
        auto* enemy = go->GetComponent<SmartEnemyGrounded>();
        auto* animator = go->GetComponent<Animator>();
        ASSERT_TRUE(enemy && animator);
        StepSeconds(5.0);  // the battle has begun; the enemy has landed or come up, and walks
        auto state = [&] { return animator->GetCurrentAnimatorStateInfo().name; };
        // With b left out only a is compared; the empty check keeps a blank state name from
        // matching the default.
        auto in = [&](std::string_view a, std::string_view b = {}) {
            return state() == a || (!b.empty() && state() == b);
        };
        EXPECT_TRUE(in("Walk", "Idle")) << state();

        // Each effect is sampled 0.1 seconds in and again after it should have ended, here at 1.2
        // seconds for a 1.0 second freeze. The effects run one after another, because a look left
        // over from one would spoil the next check.
        enemy->Freeze(1.0f, nullptr);
        StepSeconds(0.1);
        EXPECT_TRUE(in("Freeze")) << state();
        StepSeconds(1.1);
        EXPECT_TRUE(in("Walk", "Idle")) << state();

        enemy->Lighting(0.5f, nullptr);
        StepSeconds(0.1);
        EXPECT_TRUE(in("Lightning")) << state();
        StepSeconds(0.6);
        EXPECT_TRUE(in("Walk", "Idle")) << state();

        enemy->Poison(1.0f, 2.0f, nullptr);
        StepSeconds(0.1);
        EXPECT_TRUE(in("PoisonWalk", "PoisonIdle")) << state();
        // 2.6 seconds after the poisoning in total, longer than either number passed to Poison.
        StepSeconds(2.5);
        EXPECT_TRUE(in("Walk", "Idle")) << state();

        // A small hit that the enemy has to survive. The Hit look is expected of every kind,
        // including those whose hit behavior is NONE.
        enemy->TakeDamage(1.0f, {}, go->transform().position(), nullptr, BODYPART::NONE, nullptr,
                          WEAPON_EFFECT::NONE);
        StepSeconds(0.1);
        EXPECT_TRUE(in("Hit")) << state();
        // Lets the flinch pass before the fatal blow.
        StepSeconds(0.5);

        // Damage meant to exceed any kind's health, since all the checks below need the enemy
        // dead.
        enemy->TakeDamage(1e6f, {}, go->transform().position(), nullptr, BODYPART::NONE, nullptr,
                          WEAPON_EFFECT::NONE);
        StepSeconds(0.1);
        if (kind.death == DIEBEHAVIOR::BLOWUP) {
            EXPECT_FALSE(go->activeSelf());  // blown up at once
        } else {
            EXPECT_TRUE(in("Die")) << state();
            // With the 0.1 seconds above, this checks 2.2 seconds past the clip's length: a 1.0
            // second clip is checked 3.2 seconds after the blow. The body is expected to be
            // switched off, not destroyed, as go is still read here.
            StepSeconds(Animator::ClipLength(animator, "Die") + 2.1);
            EXPECT_FALSE(go->activeSelf());
        }
        EXPECT_EQ(log.ErrorCount(), 0) << FirstError();
    }
}

}  // namespace
}  // namespace parapet
